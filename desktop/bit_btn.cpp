// SPDX-License-Identifier: GPL-3.0-or-later
#include "bit_btn.h"

#include <QPainter>

#include "look.h"

TBitBtn::TBitBtn(const QIcon& glyph, const QString& text, QWidget* parent)
    : QPushButton(glyph, text, parent)
{
}

void TBitBtn::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(this);
    look::drawFocusRing(painter, rect(), palette());
}
