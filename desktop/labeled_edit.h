// SPDX-License-Identifier: GPL-3.0-or-later
// A read-only one-line display with its caption label above it. The label is
// the edit's buddy and names it for screen readers. It shows the keyboard
// focus with the window's focus ring.
#pragma once

#include <QLineEdit>

class QLabel;

class TLabeledEdit : public QLineEdit {
    Q_OBJECT
public:
    TLabeledEdit(const QString& caption, QWidget* parent);

    // Places the edit and its label: the label's bottom one pixel above the
    // edit, its left edge on the edit's left edge, sized to its text.
    void place(int left, int top, int width, int height);

    QLabel* editLabel() const { return label_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* label_;
};
