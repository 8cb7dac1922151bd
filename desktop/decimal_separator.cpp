// SPDX-License-Identifier: GPL-3.0-or-later
#include "decimal_separator.h"

#include <QLocale>

namespace {
QString& stored()
{
    static QString separator = DecimalSeparator::fromLocale(QLocale());
    return separator;
}
}  // namespace

QString DecimalSeparator::fromLocale(const QLocale& locale)
{
    const QString point = locale.decimalPoint();
    // One character: one code point, which may take two UTF-16 units.
    if (point.toUcs4().size() == 1)
        return point;
    return QStringLiteral(".");
}

void DecimalSeparator::reload()
{
    stored() = fromLocale(QLocale());
}

const QString& DecimalSeparator::current()
{
    return stored();
}
