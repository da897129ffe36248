#include "TRawIconEngine.h"

#include <algorithm>

#include <QImage>
#include <QPainter>
#include <QPixmap>

void TRawIconEngine::AddSize(int size, const uchar* pixels)
{
    FSizes.push_back({size, pixels});
    std::sort(FSizes.begin(), FSizes.end(), [](const Size& a, const Size& b) { return a.Edge < b.Edge; });
}

const TRawIconEngine::Size* TRawIconEngine::Best(const QSize& size) const
{
    if (FSizes.isEmpty())
        return nullptr;
    const int wanted = std::max(size.width(), size.height());
    for (const Size& candidate : FSizes)
        if (candidate.Edge >= wanted)
            return &candidate;
    return &FSizes.back();
}

QPixmap TRawIconEngine::pixmap(const QSize& size, QIcon::Mode, QIcon::State)
{
    const Size* best = Best(size);
    if (best == nullptr || size.isEmpty())
        return {};
    const QImage image(best->Pixels, best->Edge, best->Edge, QImage::Format_ARGB32_Premultiplied);
    if (best->Edge <= size.width() && best->Edge <= size.height())
        return QPixmap::fromImage(image);
    return QPixmap::fromImage(image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TRawIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state)
{
    painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
}

QList<QSize> TRawIconEngine::availableSizes(QIcon::Mode, QIcon::State)
{
    QList<QSize> sizes;
    for (const Size& size : FSizes)
        sizes.push_back(QSize(size.Edge, size.Edge));
    return sizes;
}

QSize TRawIconEngine::actualSize(const QSize& size, QIcon::Mode, QIcon::State)
{
    const Size* best = Best(size);
    if (best == nullptr)
        return {};
    return QSize(best->Edge, best->Edge).boundedTo(size);
}

QIconEngine* TRawIconEngine::clone() const { return new TRawIconEngine(*this); }

QString TRawIconEngine::key() const { return QStringLiteral("TRawIconEngine"); }
