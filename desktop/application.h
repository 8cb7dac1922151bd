// SPDX-License-Identifier: GPL-3.0-or-later
// The application object: sets the program's title, icon and desktop id, and
// reports any error that escapes an event handler instead of ending the program.
#pragma once

#include <QApplication>

class TApplication : public QApplication {
    Q_OBJECT
public:
    // The program takes no command line: of the arguments only argv[0], the
    // program's name, reaches Qt, so none of Qt's own options (-reverse,
    // -geometry, -platform, ...) acts.
    TApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};
