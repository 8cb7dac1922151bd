// SPDX-License-Identifier: GPL-3.0-or-later
#include "error_report.h"

#include <QApplication>
#include <QMessageBox>

#include "window_core.h"

namespace {
ErrorPresenter& presenter()
{
    static ErrorPresenter instance;
    return instance;
}
}  // namespace

QString errorReportText(const QString& message)
{
    return QString::fromStdString(core::errorReportText(message.toStdString()));
}

void showErrorReport(const QString& message)
{
    const QString caption = QApplication::applicationDisplayName();
    const QString text = errorReportText(message);  // leaves a text from the core as it is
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
