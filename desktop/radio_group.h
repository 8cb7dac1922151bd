// SPDX-License-Identifier: GPL-3.0-or-later
// A captioned frame of mutually exclusive items laid out in columns, filled
// column by column. clicked() fires only when the user moves the selection to
// another item: a mouse click on an unselected item, or an arrow key (Right
// and Down to the next item, Left and Up to the previous one, in item order
// regardless of columns, wrapping). Only the selected item is a tab stop.
#pragma once

#include <QGroupBox>
#include <QList>
#include <QRadioButton>

class QButtonGroup;

// One item of the group. Its whole cell takes the mouse, not only the round
// indicator and the text, and it shows the keyboard focus with a ring around
// its text.
class TRadioItem : public QRadioButton {
    Q_OBJECT
public:
    TRadioItem(const QString& text, QWidget* parent);

protected:
    bool hitButton(const QPoint& pos) const override;
    void paintEvent(QPaintEvent* event) override;
};

class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    struct Cells {
        int columns;
        int left;        // first column's left edge
        int columnStep;  // distance between columns
        int top;         // first row's top edge
        int rowStep;     // distance between rows
        int width;       // one item's cell
        int height;
    };

    TRadioGroup(const QString& caption, const QStringList& items, const Cells& cells,
                QWidget* parent = nullptr);

    int ItemIndex() const;
    // Selects an item without a click event (used while the window is built).
    void setItemIndexSilently(int index);
    TRadioItem* item(int index) const { return items_.at(index); }
    int count() const { return items_.size(); }

signals:
    void clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void selectByUser(int index);
    void updateTabStops();

    QList<TRadioItem*> items_;
    QButtonGroup* group_;
    bool silent_ = false;
};
