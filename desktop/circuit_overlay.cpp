// SPDX-License-Identifier: GPL-3.0-or-later
#include "circuit_overlay.h"

#include <QMouseEvent>
#include <QPainter>

#include "circuit_picture.h"
#include "device_pixels.h"

// Paints the circuit picture at the painter's scale, through shown_, which is given the function
// that draws it, and emits clicked for a left button release inside the widget.
TImagePlan::TImagePlan(QWidget* parent)
    : QWidget(parent), shown_([](const core::DeviceScale& scale) { return circuit::circuitPicture(scale); })
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QImage TImagePlan::picture() const
{
    // The image shares the raster's pixels; the copy owns its own and stays valid after the raster
    // is gone.
    return device_pixels::imageOf(circuit::circuitPicture()).copy();
}

void TImagePlan::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const core::Raster& shown = shown_.at(device_pixels::scaleOf(painter));
    // WA_OpaquePaintEvent stops Qt from erasing the background, so whatever the picture leaves
    // uncovered must be filled here.
    painter.fillRect(rect(), Qt::white);
    device_pixels::draw(painter, device_pixels::imageOf(shown), event->rect());
}

void TImagePlan::mousePressEvent(QMouseEvent* event)
{
    event->accept();  // the picture takes the clicks within its bounds
}

void TImagePlan::mouseReleaseEvent(QMouseEvent* event)
{
    // A click: the left button released over the picture.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}
