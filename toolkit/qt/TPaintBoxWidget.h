#pragma once

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWidget>

// The widget of a paint box: shows the damaged part of its picture.
class TPaintBoxWidget : public QWidget {
public:
    explicit TPaintBoxWidget(QWidget* parent) : QWidget(parent)
    {
        setFocusPolicy(Qt::NoFocus);
    }

    QImage Picture;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (Picture.isNull())
            return;
        // Plain source-over: once cleared the picture is opaque, so the result
        // is the same, and Qt copies in source mode on a thread pool, which
        // costs a full repaint more than blending it here.
        QPainter painter(this);
        const QRect dirty = event->rect();
        painter.drawImage(dirty, Picture, dirty);
    }

    // The picture is made at the first drawing: until then the paint box has
    // nothing of its own to show.
    void resizeEvent(QResizeEvent*) override
    {
        if (Picture.isNull() || Picture.size() == size())
            return;
        QImage resized(size(), QImage::Format_ARGB32_Premultiplied);
        resized.fill(Qt::transparent);
        setAttribute(Qt::WA_OpaquePaintEvent, false);
        QPainter painter(&resized);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, Picture);
        painter.end();
        Picture = resized;
    }
};
