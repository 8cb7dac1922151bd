// SPDX-License-Identifier: GPL-3.0-or-later
#include "bit_btn.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

#include "device_pixels.h"
#include "glyph_icon.h"
#include "look.h"

// Lets the style draw the button with a placeholder icon, which reserves the room, and then paints
// the glyph over that place. The place is worked out again at each paint, so it follows the
// button's size, font and pressed state.
TBitBtn::TBitBtn(layout::Glyph glyph, const QString& text, QWidget* parent)
    : QPushButton(glyph_icon::placeholder(), text, parent), glyph_(glyph)
{
}

// The style centres its icon and caption together in the button's contents,
// four pixels apart, and shifts them while the button is pressed.
QRect TBitBtn::glyphRect() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    const int side = layout::buttonGlyphSize;
    const int spacing = 4;
    int width = side;
    if (!option.text.isEmpty())
        width += option.fontMetrics.boundingRect(contents, Qt::AlignVCenter | Qt::TextShowMnemonic, option.text)
                     .width() + spacing;
    // With a glyph of 16 and a caption of 40, width is 16 + 40 + 4 = 60; in contents 100 wide
    // starting at 5, the glyph begins at 5 + 20 = 25.
    QRect rect(contents.x() + (contents.width() - width) / 2, contents.y() + (contents.height() - side) / 2, side,
               side);
    if (option.state & (QStyle::State_On | QStyle::State_Sunken))
        rect.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                       style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    return rect;
}

void TBitBtn::paintEvent(QPaintEvent* event)
{
    // The base paints first, or its background would cover the glyph.
    QPushButton::paintEvent(event);
    QPainter painter(this);
    const QRect rect = glyphRect();
    device_pixels::draw(painter, glyph_icon::image(glyph_, device_pixels::scaleOf(painter)), rect, rect.topLeft());
    if (hasFocus())
        look::drawFocusRing(painter, this->rect(), palette());
}
