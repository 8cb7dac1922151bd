// SPDX-License-Identifier: GPL-3.0-or-later
// The circuit diagram laid over the plot: a fixed, opaque picture, drawn by
// the core for the screen's scale and shown pixel for pixel, that reports a
// click. It never draws into the plot.
#pragma once

#include <QImage>
#include <QWidget>

#include "scaled_picture.h"

class TImagePlan : public QWidget {
    Q_OBJECT
public:
    explicit TImagePlan(QWidget* parent = nullptr);

    // The picture at a scale of 1, as the program's resources hold it; drawn
    // when asked, so that the window's start decodes no picture for it.
    QImage picture() const;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The picture at the scale it was last shown at.
    core::ScaledPicture shown_;
};
