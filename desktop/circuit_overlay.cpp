// SPDX-License-Identifier: GPL-3.0-or-later
#include "circuit_overlay.h"

#include <QMouseEvent>
#include <QPainter>

#include "pictures.h"

TImagePlan::TImagePlan(QWidget* parent)
    : QWidget(parent), picture_(QString::fromLatin1(kennlinien::pictures::circuitPath))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TImagePlan::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.drawImage(rect(), picture_);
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
