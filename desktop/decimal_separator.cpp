// SPDX-License-Identifier: GPL-3.0-or-later
#include "decimal_separator.h"

#include <QLocale>

#include <string>
#include <string_view>

#include "number_text.h"

namespace {
// Holds the one separator of the program, read from the default locale at first use and replaced
// by reload().
QString& stored()
{
    static QString separator = DecimalSeparator::fromLocale(QLocale());
    return separator;
}
}  // namespace

QString DecimalSeparator::fromLocale(const QLocale& locale)
{
    const std::string point = locale.decimalPoint().toStdString();
    // The view may point into `point`, which therefore has to live until the text is converted.
    const std::string_view written = sim::separatorFor(point);
    return QString::fromUtf8(written.data(), qsizetype(written.size()));
}

void DecimalSeparator::reload()
{
    stored() = fromLocale(QLocale());
}

const QString& DecimalSeparator::current()
{
    return stored();
}
