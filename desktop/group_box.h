// SPDX-License-Identifier: GPL-3.0-or-later
// A group box that keeps a picture of itself: its background, frame and
// title as the style draws them, without the controls inside. A repaint of
// several rectangles at once copies them from that picture; any other repaint
// is the toolkit's own.
//
// The data displays change their texts together, so the box beneath them is
// repainted under a clip of four rectangles. The style draws its frame as a
// picture stretched over the whole box, and under a clip of several
// rectangles the raster engine blends it span by span, handing every area of
// 96 lines or more (four displays of 24 lines make exactly 96) to its helper
// threads. Waking them costs far more than the blending itself, and drawing
// the frame again for every step was most of the cost of a step's repaint.
#pragma once

#include <QGroupBox>
#include <QImage>
#include <QPalette>
#include <QStyle>

class TGroupBox : public QGroupBox {
    Q_OBJECT
public:
    TGroupBox(const QString& title, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Everything the picture depends on; a new picture is drawn when any of
    // it differs from what the present one was drawn with.
    struct Look {
        QSize size;
        qreal pixelRatio = 0;
        QString title;
        qint64 paletteKey = 0;
        QPalette::ColorGroup colourGroup = QPalette::Active;
        QString fontKey;
        QStyle::State state;
        const QStyle* style = nullptr;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        bool operator==(const Look&) const = default;
    };
    Look currentLook() const;
    QImage drawPicture() const;

    QImage picture_;
    Look pictureLook_;
};
