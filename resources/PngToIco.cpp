// Joins the icon's PNG sizes into one Windows icon file. Every size is kept
// as the PNG it is, which Windows reads in an icon since Vista: nothing is
// decoded or converted, so the sizes stay exactly the pictures in the tree.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Image {
    std::vector<unsigned char> Bytes;
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
};

std::uint32_t BigEndian32(const unsigned char* bytes)
{
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
           bytes[3];
}

// The size from the PNG's header chunk, which always comes first.
bool ReadPng(const char* path, Image& image)
{
    std::ifstream in(path, std::ios::binary);
    image.Bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    static const unsigned char Signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (image.Bytes.size() < 24 || !std::equal(std::begin(Signature), std::end(Signature), image.Bytes.begin()) ||
        std::string(image.Bytes.begin() + 12, image.Bytes.begin() + 16) != "IHDR")
        return false;
    image.Width = BigEndian32(&image.Bytes[16]);
    image.Height = BigEndian32(&image.Bytes[20]);
    return image.Width >= 1 && image.Width <= 256 && image.Height >= 1 && image.Height <= 256;
}

void Put16(std::vector<unsigned char>& out, std::uint32_t value)
{
    out.push_back(static_cast<unsigned char>(value));
    out.push_back(static_cast<unsigned char>(value >> 8));
}

void Put32(std::vector<unsigned char>& out, std::uint32_t value)
{
    Put16(out, value & 0xFFFFu);
    Put16(out, value >> 16);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: png_to_ico OUTPUT.ico INPUT.png...\n");
        return 2;
    }
    std::vector<Image> images(static_cast<std::size_t>(argc - 2));
    for (std::size_t i = 0; i < images.size(); ++i) {
        if (!ReadPng(argv[i + 2], images[i])) {
            std::fprintf(stderr, "png_to_ico: %s is not a PNG of at most 256 pixels square\n", argv[i + 2]);
            return 1;
        }
    }

    std::vector<unsigned char> out;
    Put16(out, 0); // reserved
    Put16(out, 1); // an icon, not a cursor
    Put16(out, static_cast<std::uint32_t>(images.size()));
    auto offset = static_cast<std::uint32_t>(6 + 16 * images.size());
    for (const Image& image : images) {
        // A size of 256 is written as 0.
        out.push_back(static_cast<unsigned char>(image.Width & 0xFFu));
        out.push_back(static_cast<unsigned char>(image.Height & 0xFFu));
        out.push_back(0); // no palette
        out.push_back(0); // reserved
        Put16(out, 1);    // colour planes
        Put16(out, 32);   // bits per pixel
        Put32(out, static_cast<std::uint32_t>(image.Bytes.size()));
        Put32(out, offset);
        offset += static_cast<std::uint32_t>(image.Bytes.size());
    }
    for (const Image& image : images)
        out.insert(out.end(), image.Bytes.begin(), image.Bytes.end());

    std::ofstream file(argv[1], std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    file.close();
    if (!file) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
