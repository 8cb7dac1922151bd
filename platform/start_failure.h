// SPDX-License-Identifier: GPL-3.0-or-later
// A start without a display. When no display can be opened (DISPLAY points
// nowhere, there is no Wayland socket, QT_QPA_PLATFORM names an unknown
// platform), Qt ends the program with a fatal English message and an abort.
// While the application object opens the display, the program watches Qt's
// messages instead: a fatal one writes one German message to standard error
// and ends the program with status 1; the others are held back and passed on
// as usual once the display is open.
#pragma once

#include <QString>

namespace start_failure {

// Called right before the QApplication is built, and right after. The
// message names the program by `programTitle`.
void watchDisplayOpening(const QString& programTitle);
void displayOpened();

// The German message, naming the program, the platform and the displays that
// were tried.
QString message();

}  // namespace start_failure
