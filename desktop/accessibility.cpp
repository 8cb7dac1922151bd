// SPDX-License-Identifier: GPL-3.0-or-later
#include "accessibility.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QGroupBox>
#include <QLabel>

#include "plot_view.h"
#include "Unit_Main.h"
#include "circuit_overlay.h"
#include "group_box.h"

namespace accessibility {

namespace {

// Marks a widget that screen readers do not visit on its own.
constexpr char readWithAnotherLabel[] = "readWithAnotherLabel";

// Marks a plain widget that screen readers announce as a grouping.
constexpr char grouping[] = "readAsGrouping";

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

// What the window says: no widget and nothing on the screen, but an
// accessible notification of the window, named by the latest sentence, that
// appears anew with each one. (Qt 6.4 tells a changed description without
// its text, so a screen reader cannot speak that.)
constexpr char announcerName[] = "announcer";

class Announcer : public QObject {
public:
    explicit Announcer(QWidget* window) : QObject(window) { setObjectName(announcerName); }
    QString sentence;
};

class Notification : public QAccessibleObject {
public:
    explicit Notification(Announcer* announcer) : QAccessibleObject(announcer) {}

    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(object()->parent()); }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return {}; }

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? static_cast<const Announcer*>(object())->sentence : QString();
    }
};

// Chooses the interface by the object's own type, whatever the class name Qt
// asks with (it asks once for each class of the object, most derived first).
QAccessibleInterface* windowInterface(const QString& /*className*/, QObject* object)
{
    if (auto* announcer = dynamic_cast<Announcer*>(object))
        return new Notification(announcer);
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    // The main window: a frame named by its title.
    if (qobject_cast<TForm_Main*>(widget))
        return new QAccessibleWidget(widget, QAccessible::Window);
    // The plot and the circuit picture: pictures, named and described by the
    // window that shows them.
    if (qobject_cast<TPlotView*>(widget) || qobject_cast<TImagePlan*>(widget))
        return new QAccessibleWidget(widget, QAccessible::Graphic);
    // The group boxes, and the window's two panels (plain frames, marked by
    // readAsGrouping()). A panel is a grouping, not a frame, which screen
    // readers would announce as a window.
    if (qobject_cast<TGroupBox*>(widget) || widget->property(grouping).toBool())
        return new Grouping(widget);
    return nullptr;
}

}  // namespace

void install()
{
    QAccessible::installFactory(windowInterface);
}

void announce(QWidget* window, const QString& text)
{
    if (!QAccessible::isActive())
        return;
    auto* announcer = dynamic_cast<Announcer*>(window->findChild<QObject*>(announcerName, Qt::FindDirectChildrenOnly));
    if (!announcer)
        announcer = new Announcer(window);
    announcer->sentence = text;
    QAccessibleEvent shown(announcer, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

void readAsGrouping(QWidget* container)
{
    container->setProperty(grouping, true);
}

void readAsPartOf(QLabel* part, QLabel* whole)
{
    whole->setAccessibleName(whole->text() + QLatin1Char(' ') + part->text());
    part->setProperty(readWithAnotherLabel, true);
}

}  // namespace accessibility
