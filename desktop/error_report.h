// SPDX-License-Identifier: GPL-3.0-or-later
// The program's default error report: an error that escapes an event handler
// is shown in a modal box (the program's title as caption, the stop icon, one
// OK button) and the program goes on. Nothing is logged.
#pragma once

#include <exception>
#include <functional>

#include <QString>

// The message as the box shows it: a "." is appended when the last character
// sorts after "." in character code order.
QString errorReportText(const QString& message);

void showErrorReport(const QString& message);

// Tests replace the modal box; an empty function restores it.
using ErrorPresenter = std::function<void(const QString& caption, const QString& text)>;
void setErrorPresenterForTesting(ErrorPresenter presenter);

// Runs one event handler and reports whatever escapes it.
template <class Handler>
void runReported(Handler&& handler)
{
    try {
        handler();
    } catch (const std::exception& error) {
        showErrorReport(QString::fromUtf8(error.what()));
    } catch (...) {
        showErrorReport(QStringLiteral("Unknown error"));
    }
}
