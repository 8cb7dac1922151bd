// SPDX-License-Identifier: GPL-3.0-or-later
// The program's start as app/main.cpp does it, ending at the main window's
// first completed paint (see first_paint.h). Started by bench_startup.
#include "Unit_Main.h"
#include "application.h"
#include "first_paint.h"

int main(int argc, char** argv)
{
    TApplication application(argc, argv);
    Form_Main = new TForm_Main;
    Form_Main->setAttribute(Qt::WA_DeleteOnClose);
    const bench::FirstPaintReport report(Form_Main, argc, argv);
    Form_Main->centreOnScreen();
    Form_Main->show();
    Form_Main->activateWindow();
    return application.exec();
}
