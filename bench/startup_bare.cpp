// SPDX-License-Identifier: GPL-3.0-or-later
// For information beside the start-up: a plain application object and an
// empty window of the main window's size, shown the same way and ending at
// its first completed paint. Started by bench_startup.
#include <QApplication>
#include <QWidget>

#include "first_paint.h"

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    auto* window = new QWidget;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setFixedSize(644, 585);
    const bench::FirstPaintReport report(window, argc, argv);
    window->show();
    window->activateWindow();
    return application.exec();
}
