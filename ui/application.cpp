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

bool TApplication::event(QEvent* event)
{
    // The system's regional settings changed: texts written from now on use
    // the new separator; texts already shown keep theirs.
    if (event->type() == QEvent::LocaleChange)
        DecimalSeparator::reload();
    return QApplication::event(event);
}
