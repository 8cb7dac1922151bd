// SPDX-License-Identifier: GPL-3.0-or-later
#include "accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>

namespace accessibility {

namespace {

// Marks a widget that screen readers do not visit on its own.
constexpr char readWithAnotherLabel[] = "readWithAnotherLabel";

bool leftOut(const QObject* object)
{
    return object->property(readWithAnotherLabel).toBool();
}

// A container that screen readers announce as a grouping, named by its caption
// if it has one, and whose children are its child widgets except those that
// are read as part of another label.
class Grouping : public QAccessibleWidget {
public:
    explicit Grouping(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Grouping) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            if (const auto* box = qobject_cast<const QGroupBox*>(widget()))
                return QString(box->title()).remove(QLatin1Char('&'));
        }
        return QAccessibleWidget::text(t);
    }

    int childCount() const override { return int(children().size()); }

    QAccessibleInterface* child(int index) const override
    {
        const QList<QWidget*> shown = children();
        if (index < 0 || index >= shown.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(shown.at(index));
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child)
            return -1;
        return int(children().indexOf(qobject_cast<QWidget*>(child->object())));
    }

private:
    // The child widgets as the toolkit lists them (windows excluded), without
    // the left-out ones.
    QList<QWidget*> children() const
    {
        QList<QWidget*> shown;
        for (QObject* object : widget()->children()) {
            auto* child = qobject_cast<QWidget*>(object);
            if (child && !child->isWindow() && !leftOut(child))
                shown.append(child);
        }
        return shown;
    }
};

QAccessibleInterface* windowInterface(const QString& className, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    // The main window: a frame named by its title.
    if (className == QLatin1String("TForm_Main"))
        return new QAccessibleWidget(widget, QAccessible::Window);
    // The plot and the circuit picture: pictures, named and described by the
    // window that shows them.
    if (className == QLatin1String("TMyGraph") || className == QLatin1String("TImagePlan"))
        return new QAccessibleWidget(widget, QAccessible::Graphic);
    // The window's two panels (plain frames) and its group boxes. A panel is a
    // grouping, not a frame, which screen readers would announce as a window.
    if (className == QLatin1String("TGroupBox") ||
        (className == QLatin1String("QFrame") &&
         widget->objectName().startsWith(QLatin1String("Panel_"))))
        return new Grouping(widget);
    return nullptr;
}

}  // namespace

void install()
{
    QAccessible::installFactory(windowInterface);
}

void readAsPartOf(QLabel* part, QLabel* whole)
{
    whole->setAccessibleName(whole->text() + QLatin1Char(' ') + part->text());
    part->setProperty(readWithAnotherLabel, true);
}

}  // namespace accessibility
