// SPDX-License-Identifier: GPL-3.0-or-later
// A fresh main window for each test, with a chosen decimal separator.
#pragma once

#include <memory>

#include <QLocale>
#include <QTest>

#include <gtest/gtest.h>

#include "Unit_Main.h"
#include "decimal_separator.h"

inline void useLocale(const QLocale& locale)
{
    QLocale::setDefault(locale);
    DecimalSeparator::reload();
}

// A click on a level item's round indicator, where a person aims.
inline void clickItem(QWidget* item)
{
    QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(8, item->height() / 2));
}

inline QLocale germanLocale() { return QLocale(QLocale::German, QLocale::Germany); }
inline QLocale englishLocale() { return QLocale(QLocale::English, QLocale::UnitedStates); }

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        useLocale(germanLocale());
        form = std::make_unique<TForm_Main>();
    }
    void TearDown() override
    {
        form.reset();
        useLocale(germanLocale());
    }

    // Shows the window and waits until it is active, as after program start.
    void showActive()
    {
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    std::unique_ptr<TForm_Main> form;
};
