#include "radio_group.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QRadioButton>

TRadioGroup::TRadioGroup(const QString& caption, const QStringList& items, const Cells& cells,
                         QWidget* parent)
    : QGroupBox(caption, parent), group_(new QButtonGroup(this))
{
    const int rows = (items.size() + cells.columns - 1) / cells.columns;
    for (int index = 0; index < items.size(); ++index) {
        auto* button = new QRadioButton(items[index], this);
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

void TRadioGroup::SetItemIndexSilently(int index)
{
    silent_ = true;
    items_.at(index)->setChecked(true);
    silent_ = false;
}

void TRadioGroup::selectByUser(int index)
{
    QRadioButton* target = items_.at(index);
    target->setFocus(Qt::TabFocusReason);
    target->setChecked(true);  // fires clicked() through idToggled
}

void TRadioGroup::updateTabStops()
{
    for (QRadioButton* button : items_)
        button->setFocusPolicy(button->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

bool TRadioGroup::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QGroupBox::eventFilter(watched, event);
    const int current = items_.indexOf(static_cast<QRadioButton*>(watched));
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
