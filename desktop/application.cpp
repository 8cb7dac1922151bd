// SPDX-License-Identifier: GPL-3.0-or-later
#include "application.h"

#include <QLibraryInfo>
#include <QTranslator>

#include "accessibility.h"
#include "decimal_separator.h"
#include "error_report.h"
#include "pictures.h"
#include "start_failure.h"
#include "window_layout.h"
#include "window_system.h"

namespace {

QString programTitleText()
{
    return QString::fromUtf8(layout::programTitle.data(), qsizetype(layout::programTitle.size()));
}

// What Qt gets to see of the command line; it must outlive the application.
int qtArgc = 1;
char* qtArgv[] = {nullptr, nullptr};

// The program's name alone, as Qt's argc; also starts the watch over the
// opening of the display, right before the QApplication base is built.
int& programNameOnly(char** argv)
{
    static char fallbackName[] = "kennlinien";
    qtArgv[0] = argv && argv[0] ? argv[0] : fallbackName;
    start_failure::watchDisplayOpening(programTitleText());
    return qtArgc;
}

}  // namespace

TApplication::TApplication(int& /*argc*/, char** argv) : QApplication(programNameOnly(argv), qtArgv)
{
    start_failure::displayOpened();
    platform::current();  // the window system of this run, chosen once
    setApplicationName(QStringLiteral("kennlinien"));
    setApplicationVersion(QStringLiteral(KENNLINIEN_VERSION));
    setApplicationDisplayName(programTitleText());
    setDesktopFileName(QStringLiteral(KENNLINIEN_APP_ID));  // Wayland finds the icon by it
    setWindowIcon(kennlinien::pictures::windowIcon());
    setStyle(QStringLiteral("Fusion"));  // the same look on every desktop
    accessibility::install();
    // Qt's own texts (the displays' context menus, the message box's button,
    // the names of accessibility actions) in German whatever the system's
    // language. Only the texts: the decimal separator still follows the
    // regional settings.
    auto* qtTexts = new QTranslator(this);
    if (qtTexts->load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(qtTexts);
    DecimalSeparator::reload();
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    bool handled = false;
    runReported([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}
