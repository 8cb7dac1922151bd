// SPDX-License-Identifier: GPL-3.0-or-later
#include "error_report.h"

#include <QApplication>
#include <QMessageBox>

namespace {
ErrorPresenter& presenter()
{
    static ErrorPresenter instance;
    return instance;
}
}  // namespace

QString errorReportText(const QString& message)
{
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void showErrorReport(const QString& message)
{
    const QString caption = QApplication::applicationDisplayName();
    const QString text = errorReportText(message);
    if (presenter()) {
        presenter()(caption, text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok);
    box.exec();
}

void setErrorPresenterForTesting(ErrorPresenter replacement)
{
    presenter() = std::move(replacement);
}
