#include "application.h"

#include "decimal_separator.h"
#include "error_report.h"
#include "pictures.h"

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("kennlinien"));
    setApplicationVersion(QStringLiteral(KENNLINIEN_VERSION));
    setApplicationDisplayName(QString::fromUtf16(ProgramTitle));
    setDesktopFileName(QStringLiteral(KENNLINIEN_APP_ID));  // Wayland finds the icon by it
    setWindowIcon(kennlinien::pictures::windowIcon());
    setStyle(QStringLiteral("Fusion"));  // the same look on every desktop
    DecimalSeparator::reload();
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    bool handled = false;
    runReported([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}
