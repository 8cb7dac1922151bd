// SPDX-License-Identifier: GPL-3.0-or-later
// Saves a screenshot of the real main window as the screen shows it: run under
// an X server (Xvfb in scripts/screenshot.sh). It sweeps two levels and shows
// the circuit so the picture has something to see.
#include <QGuiApplication>
#include <QPixmap>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

#include <cstdio>

#include "Unit_Main.h"
#include "application.h"
#include "radio_group.h"
#include "track_bar.h"

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
        return 2;
    }
    TApplication application(argc, argv);
    Form_Main = new TForm_Main;
    Form_Main->centreOnScreen();
    Form_Main->show();
    if (!QTest::qWaitForWindowExposed(Form_Main))
        return 1;
    for (int level : {2, 0}) {
        QTest::mouseClick(Form_Main->RadioGroup_Beleuchtung->item(level), Qt::LeftButton, {},
                          QPoint(8, 12));
        for (int p = 1; p <= 100; ++p)
            QTest::keyClick(Form_Main->TrackBar_I, Qt::Key_Right);
    }
    for (int p = 0; p < 30; ++p)
        QTest::keyClick(Form_Main->TrackBar_I, Qt::Key_Left);
    Form_Main->BitBtn_SchaltplanClick();
    QTest::qWait(300);
    const QPixmap shot = Form_Main->screen()->grabWindow(Form_Main->winId());
    const bool saved = shot.save(QString::fromLocal8Bit(argv[1]));
    delete Form_Main;
    return saved ? 0 : 1;
}
