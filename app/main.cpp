// SPDX-License-Identifier: GPL-3.0-or-later
// Program entry: the application object, the main window and the event loop.
#include "Unit_Main.h"
#include "application.h"

int main(int argc, char** argv)
{
    TApplication application(argc, argv);
    Form_Main = new TForm_Main;
    Form_Main->setAttribute(Qt::WA_DeleteOnClose);
    Form_Main->centreOnScreen();
    Form_Main->show();
    Form_Main->activateWindow();
    return application.exec();
}
