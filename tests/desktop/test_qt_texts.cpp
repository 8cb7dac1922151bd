// SPDX-License-Identifier: GPL-3.0-or-later
// The texts that Qt itself writes in this program (the displays' context
// menus, the error box's button, the names of accessibility actions) are
// German under every system language; the decimal separator still follows
// the regional settings. ctest runs these tests once under each of the
// locales C.UTF-8, en_US.UTF-8 and de_DE.UTF-8.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <memory>

#include <gtest/gtest.h>

#include "Unit_Main.h"
#include "decimal_separator.h"
#include "error_report.h"
#include "labeled_edit.h"
#include "radio_group.h"
#include "track_bar.h"

namespace {

// The texts of the context menu that a right click on the display opens, its
// separators left out; the menu is closed again.
QStringList contextMenuTexts(QWidget* display)
{
    const QPoint at(10, 10);
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, display->mapToGlobal(at));
    QApplication::sendEvent(display, &click);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu)
        return {QStringLiteral("(no context menu)")};
    QStringList texts;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator())
            texts << action->text();
    menu->close();
    return texts;
}

class QtTexts : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<TForm_Main>();
        form->show();
    }
    std::unique_ptr<TForm_Main> form;
};

TEST_F(QtTexts, EveryDisplaysContextMenuIsGerman)
{
    const QStringList german = {QStringLiteral("&Kopieren\tStrg+C"), QStringLiteral("Alles auswählen\tStrg+A")};
    const struct {
        const char* name;
        TLabeledEdit* display;
    } displays[] = {
        {"U", form->LabeledEdit_U},   {"I", form->LabeledEdit_I},   {"P", form->LabeledEdit_P},
        {"R", form->LabeledEdit_R},   {"UL", form->LabeledEdit_UL}, {"Ik", form->LabeledEdit_Ik},
        {"MPP", form->LabeledEdit_MPP},
    };
    for (const auto& d : displays)
        EXPECT_EQ(contextMenuTexts(d.display).join(u'|').toStdString(), german.join(u'|').toStdString()) << d.name;
}

TEST(QtTextsErrorBox, TheButtonIsGerman)
{
    QStringList buttons;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        for (const QAbstractButton* button : box->buttons())
            buttons << button->text();
        box->close();
    });
    showErrorReport(QStringLiteral("Floating point overflow"));
    // Qt's German text for this button is "OK" as well; the check guards
    // that the box keeps its one button under every language.
    EXPECT_EQ(buttons, QStringList{QStringLiteral("OK")});
}

TEST_F(QtTexts, AccessibilityActionsAreNamedAndDescribedInGerman)
{
    const struct {
        const char* name;
        QWidget* control;
        QString action;
        const char* germanName;
        const char* germanDescription;
    } rows[] = {
        {"button", form->BitBtn_Neu, QAccessibleActionInterface::pressAction(), "Drücken", "Aktion auslösen"},
        {"level item", form->RadioGroup_Beleuchtung->item(1), QAccessibleActionInterface::toggleAction(),
         "Umschalten", "Schaltet den Zustand um"},
        {"slider", form->TrackBar_I, QAccessibleActionInterface::setFocusAction(), "Fokus setzen",
         "Setzt den Fokus"},
        {"display", form->LabeledEdit_U, QAccessibleActionInterface::setFocusAction(), "Fokus setzen",
         "Setzt den Fokus"},
    };
    for (const auto& r : rows) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(r.control);
        ASSERT_NE(accessible, nullptr) << r.name;
        QAccessibleActionInterface* actions = accessible->actionInterface();
        ASSERT_NE(actions, nullptr) << r.name;
        EXPECT_TRUE(actions->actionNames().contains(r.action)) << r.name;
        EXPECT_EQ(actions->localizedActionName(r.action).toStdString(), r.germanName) << r.name;
        EXPECT_EQ(actions->localizedActionDescription(r.action).toStdString(), r.germanDescription) << r.name;
    }
}

TEST(QtTextsLocale, TheDecimalSeparatorStillFollowsTheRegionalSettings)
{
    // As the program found it at start, before any test set a locale.
    const bool german = qEnvironmentVariable("LC_ALL").startsWith(QLatin1String("de_"));
    EXPECT_EQ(DecimalSeparator::current(), german ? QStringLiteral(",") : QStringLiteral("."));
}

}  // namespace
