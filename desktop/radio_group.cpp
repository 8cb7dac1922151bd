// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio_group.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

#include "look.h"

TRadioItem::TRadioItem(const QString& text, QWidget* parent) : QRadioButton(text, parent) {}

// The toolkit's radio button reacts only within its indicator and text (about
// 30 x 18 pixels of the 70 x 24 cell); a press and release anywhere in the
// cell selects the item.
bool TRadioItem::hitButton(const QPoint& pos) const
{
    return rect().contains(pos);
}

void TRadioItem::paintEvent(QPaintEvent* event)
{
    QRadioButton::paintEvent(event);
    if (!hasFocus())
        return;
    QStyleOptionButton option;
    initStyleOption(&option);
    // Around the text, where the style marks the focus of a radio button.
    const QRect text = style()->subElementRect(QStyle::SE_RadioButtonFocusRect, &option, this);
    QPainter painter(this);
    look::drawFocusRing(painter, text.adjusted(-4, -3, 4, 3) & rect(), palette());
}

TRadioGroup::TRadioGroup(const QString& caption, const QStringList& items, const Cells& cells,
                         QWidget* parent)
    : QGroupBox(caption, parent), group_(new QButtonGroup(this))
{
    const int rows = (items.size() + cells.columns - 1) / cells.columns;
    for (int index = 0; index < items.size(); ++index) {
        auto* button = new TRadioItem(items[index], this);
        const int column = index / rows;
        const int row = index % rows;
        button->setGeometry(cells.left + column * cells.columnStep, cells.top + row * cells.rowStep,
                            cells.width, cells.height);
        button->installEventFilter(this);
        group_->addButton(button, index);
        items_.append(button);
    }
    connect(group_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (!checked)
            return;
        updateTabStops();
        if (!silent_)
            emit clicked();
    });
    updateTabStops();
}

int TRadioGroup::ItemIndex() const
{
    return group_->checkedId();
}

void TRadioGroup::setItemIndexSilently(int index)
{
    silent_ = true;
    items_.at(index)->setChecked(true);
    silent_ = false;
}

void TRadioGroup::selectByUser(int index)
{
    TRadioItem* target = items_.at(index);
    target->setFocus(Qt::TabFocusReason);
    target->setChecked(true);  // fires clicked() through idToggled
}

void TRadioGroup::updateTabStops()
{
    for (TRadioItem* button : items_)
        button->setFocusPolicy(button->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

bool TRadioGroup::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QGroupBox::eventFilter(watched, event);
    const int current = items_.indexOf(static_cast<TRadioItem*>(watched));
    if (current < 0)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    const int n = items_.size();
    if (key == Qt::Key_Right || key == Qt::Key_Down) {
        selectByUser((current + 1) % n);
        return true;
    }
    if (key == Qt::Key_Left || key == Qt::Key_Up) {
        selectByUser((current + n - 1) % n);
        return true;
    }
    if (key == Qt::Key_Space && static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier)
        return true;  // pressing the selected item changes nothing
    return false;
}
