// SPDX-License-Identifier: GPL-3.0-or-later
// A push button with a glyph beside its caption, with the window's focus ring
// while it has the keyboard focus. The style lays out and draws the button
// and its caption; the glyph is drawn here, by the core for the screen's
// scale and pixel for pixel, where the style leaves room for it (a style
// would stretch any picture to its layout size, unevenly at 1.25 or 1.75).
#pragma once

#include <QPushButton>

#include "window_layout.h"

class TBitBtn : public QPushButton {
    Q_OBJECT
public:
    TBitBtn(layout::Glyph glyph, const QString& text, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Where the style puts the button's icon, in the button's pixels.
    QRect glyphRect() const;

    layout::Glyph glyph_;
};
