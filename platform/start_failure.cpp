// SPDX-License-Identifier: GPL-3.0-or-later
#include "start_failure.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include <QByteArray>

namespace {

// Stands in for Qt's message output while the application object is being built.
// watchDisplayOpening installs holdOrFail, which copies each non-fatal message into `held` and
// ends the process on a fatal one. displayOpened puts the previous handler back and replays the
// copies in their order of arrival. It must come second, as it restores the handler that
// watchDisplayOpening saved.
struct HeldMessage {
    QtMsgType type;
    QByteArray file;
    int line;
    QByteArray function;
    QByteArray category;
    QString text;
};

std::mutex heldMutex;
std::vector<HeldMessage> held;
QtMessageHandler previousHandler = nullptr;
QString title;

const char* orNull(const QByteArray& text)
{
    return text.isNull() ? nullptr : text.constData();
}

void holdOrFail(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg) {
        // No platform plugin could open a display: Qt would abort now.
        const QByteArray message = start_failure::message().toUtf8() + '\n';
        std::fwrite(message.constData(), 1, size_t(message.size()), stderr);
        std::fflush(stderr);
        std::_Exit(EXIT_FAILURE);  // nothing to save; no static destructors mid-start
    }
    const std::lock_guard lock(heldMutex);
    // Copies the context's strings, since its pointers need not outlive this call; a null pointer
    // becomes a null QByteArray, which orNull turns back into null.
    held.push_back({type, QByteArray(context.file), context.line, QByteArray(context.function),
                    QByteArray(context.category), text});
}

QString describe(const char* variable)
{
    const QString value = qEnvironmentVariable(variable);
    if (value.isEmpty())
        return QStringLiteral("%1 nicht gesetzt").arg(QLatin1String(variable));
    return QStringLiteral("%1 = „%2“").arg(QLatin1String(variable), value);
}

}  // namespace

namespace start_failure {

void watchDisplayOpening(const QString& programTitle)
{
    title = programTitle;
    previousHandler = qInstallMessageHandler(holdOrFail);
}

void displayOpened()
{
    // Before the replay: qt_message_output calls the installed handler, and holdOrFail would just
    // hold the messages again.
    qInstallMessageHandler(previousHandler);
    std::vector<HeldMessage> messages;
    {
        // The lock covers the swap alone, so the handler that prints runs without it.
        const std::lock_guard lock(heldMutex);
        messages.swap(held);
    }
    for (const HeldMessage& m : messages) {
        const QMessageLogContext context(orNull(m.file), m.line, orNull(m.function), orNull(m.category));
        qt_message_output(m.type, context, m.text);
    }
}

QString message()
{
    // The three-argument arg() fills its places in one pass, so a "%2" inside a variable's value
    // stays as it is.
    return title +
           QStringLiteral(": Das Fenster kann nicht geöffnet werden, weil keine Anzeige erreichbar ist "
                          "(%1, %2, %3). Bitte das Programm in einer grafischen Sitzung starten.")
               .arg(describe("QT_QPA_PLATFORM"), describe("DISPLAY"), describe("WAYLAND_DISPLAY"));
}

}  // namespace start_failure
