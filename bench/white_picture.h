// SPDX-License-Identifier: GPL-3.0-or-later
// A plain image widget for the benchmarks' baselines: a white picture of its
// own size, painted where it is dirty, as the plot paints its picture.
#pragma once

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

namespace bench {

class WhitePicture : public QWidget {
public:
    WhitePicture(QWidget* parent, const QRect& geometry) : QWidget(parent)
    {
        setGeometry(geometry);
        picture_ = QImage(geometry.size(), QImage::Format_RGB32);
        picture_.fill(Qt::white);
    }

    // Fills the whole picture white again and marks it all for repainting.
    void clear()
    {
        picture_.fill(Qt::white);
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        const QRect dirty = event->rect() & picture_.rect();
        QPainter painter(this);
        painter.drawImage(dirty, picture_, dirty);
    }

private:
    QImage picture_;
};

}  // namespace bench
