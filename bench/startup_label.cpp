// A second baseline for start-up, shown beside the first for information:
// the bare window of startup_bare with one text label in it. It shows what
// the first text on screen costs (the font system starts up for it), which
// the empty bare window never pays before its first paint.
#include <QApplication>
#include <QLabel>
#include <QWidget>

#include "first_paint.h"

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    auto* window = new QWidget;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setFixedSize(644, 585);
    auto* label = new QLabel(QStringLiteral("Daten"), window);
    label->move(10, 10);
    const bench::FirstPaintReport report(window, argc, argv);
    window->show();
    window->activateWindow();
    return application.exec();
}
