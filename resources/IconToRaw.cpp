// Turns an icon PNG into the raw premultiplied 32-bit pixels the program
// embeds, so that start-up builds the window icon without an image decoder.
#include <QImage>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: icon_to_raw INPUT.png OUTPUT.argb\n");
        return 2;
    }
    const QImage image = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (image.isNull() || image.width() != image.height()) {
        std::fprintf(stderr, "icon_to_raw: %s is not a square image\n", argv[1]);
        return 1;
    }
    std::FILE* out = std::fopen(argv[2], "wb");
    if (out == nullptr) {
        std::perror(argv[2]);
        return 1;
    }
    bool written = true;
    for (int y = 0; y < image.height(); ++y)
        written = written && std::fwrite(image.constScanLine(y), 4, static_cast<std::size_t>(image.width()), out) ==
                                 static_cast<std::size_t>(image.width());
    written = std::fclose(out) == 0 && written;
    return written ? 0 : 1;
}
