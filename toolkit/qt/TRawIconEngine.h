#pragma once

#include <QIconEngine>
#include <QList>
#include <QSize>

// An icon whose sizes are raw premultiplied 32-bit pixels in the program's
// image. A pixmap is made only when one is asked for, at that moment and of
// that size, so the icon costs nothing until the window system wants it and
// keeps no second copy of its pixels.
class TRawIconEngine : public QIconEngine {
public:
    // Adds a size; the pixels must live as long as the program.
    void AddSize(int size, const uchar* pixels);
    bool IsEmpty() const { return FSizes.isEmpty(); }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override;
    QString key() const override;

private:
    struct Size {
        int Edge;
        const uchar* Pixels;
    };
    // The smallest size that covers the request, else the largest.
    const Size* Best(const QSize& size) const;

    QList<Size> FSizes;
};
