// SPDX-License-Identifier: GPL-3.0-or-later
#include "labeled_edit.h"

#include <QLabel>
#include <QPainter>

#include "look.h"

namespace {
constexpr int labelSpacing = 1;
}

TLabeledEdit::TLabeledEdit(const QString& caption, QWidget* parent)
    : QLineEdit(parent), label_(new QLabel(caption, parent))
{
    setReadOnly(true);
    label_->setBuddy(this);
    setAccessibleName(caption);
}

void TLabeledEdit::place(int left, int top, int width, int height)
{
    setGeometry(left, top, width, height);
    label_->adjustSize();
    label_->move(left, top - label_->height() - labelSpacing);
}

void TLabeledEdit::paintEvent(QPaintEvent* event)
{
    QLineEdit::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(this);
    look::drawFocusRing(painter, rect(), palette());
}
