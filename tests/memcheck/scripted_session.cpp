// SPDX-License-Identifier: GPL-3.0-or-later
// A scripted session through the program's own start and end: the
// application object and the main window set up as the program's main() does,
// then 200 slider steps, level changes, new diagrams, overlay toggles, a
// change of the decimal separator, and "Beenden", which closes and deletes
// the window and ends the event loop.
//
// scripts/memcheck.sh runs it under valgrind to find leaks and memory errors.
// It exits with 0 only if the script ran to its end without an error report
// and the window was closed and deleted.
#include <cstdio>

#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "Unit_Main.h"
#include "application.h"
#include "circuit_overlay.h"
#include "error_report.h"
#include "labeled_edit.h"
#include "radio_group.h"
#include "track_bar.h"

namespace {

int sliderSteps = 0;

void sliderKey(TForm_Main& form, Qt::Key key)
{
    form.TrackBar_I->setFocus();
    QTest::keyClick(form.TrackBar_I, key);
    ++sliderSteps;
}

void level(TForm_Main& form, int index)
{
    QRadioButton* item = form.RadioGroup_Beleuchtung->item(index);
    QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(8, item->height() / 2));
}

void runScript(TForm_Main& form)
{
    for (int i = 0; i < 90; ++i)
        sliderKey(form, Qt::Key_Right);
    level(form, 3);
    QTest::mouseClick(form.BitBtn_Schaltplan, Qt::LeftButton);
    for (int i = 0; i < 40; ++i)
        sliderKey(form, i % 4 == 0 ? Qt::Key_PageUp : Qt::Key_Right);
    QTest::mouseClick(form.Image_Plan, Qt::LeftButton, {}, QPoint(100, 75));
    QTest::mouseClick(form.BitBtn_Neu, Qt::LeftButton);
    level(form, 5);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QEvent localeChange(QEvent::LocaleChange);
    QCoreApplication::sendEvent(&form, &localeChange);
    for (int i = 0; i < 40; ++i)
        sliderKey(form, i % 2 == 0 ? Qt::Key_Right : Qt::Key_PageUp);
    QTest::mouseClick(form.BitBtn_Schaltplan, Qt::LeftButton);
    QTest::mouseClick(form.BitBtn_Schaltplan, Qt::LeftButton);
    level(form, 0);
    QTest::mouseClick(form.BitBtn_Neu, Qt::LeftButton);
    for (int i = 0; i < 30; ++i)
        sliderKey(form, i < 10 ? Qt::Key_End : Qt::Key_Left);
    QCoreApplication::processEvents();
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application(argc, argv);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    int reports = 0;
    setErrorPresenterForTesting([&reports](const QString&, const QString& text) {
        std::fprintf(stderr, "error report: %s\n", qPrintable(text));
        ++reports;
    });

    Form_Main = new TForm_Main;
    Form_Main->setAttribute(Qt::WA_DeleteOnClose);
    Form_Main->centreOnScreen();
    Form_Main->show();
    Form_Main->activateWindow();
    const QPointer<TForm_Main> window = Form_Main;

    bool finished = false;
    QTimer::singleShot(0, [&] {
        runScript(*Form_Main);
        finished = !Form_Main->LabeledEdit_U->text().isEmpty();
        QTest::mouseClick(Form_Main->BitBtn_Beenden, Qt::LeftButton);
    });
    const int code = application.exec();
    setErrorPresenterForTesting({});

    if (!finished || reports != 0 || window) {
        std::fprintf(stderr, "scripted session: %s\n",
                     !finished ? "the script did not run to its end"
                     : reports ? "error reports appeared"
                               : "the window was not deleted on close");
        return 1;
    }
    std::printf("scripted session: %d slider steps, window closed\n", sliderSteps);
    return code;
}
