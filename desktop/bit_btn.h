// SPDX-License-Identifier: GPL-3.0-or-later
// A push button with a picture beside its caption, as the style draws it,
// with the window's focus ring while it has the keyboard focus.
#pragma once

#include <QPushButton>

class TBitBtn : public QPushButton {
    Q_OBJECT
public:
    TBitBtn(const QIcon& glyph, const QString& text, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};
