// SPDX-License-Identifier: GPL-3.0-or-later
#include "decimal_separator.h"

#include <QLocale>

#include <string>
#include <string_view>
#include <utility>

#include "number_text.h"

namespace {
// The separator, and its UTF-8 text read once with it rather than at every
// event.
struct Stored {
    QString text;
    std::string utf8;

    void set(QString separator)
    {
        text = std::move(separator);
        utf8 = text.toStdString();
    }
};

Stored& stored()
{
    static Stored separator = [] {
        Stored s;
        s.set(DecimalSeparator::fromLocale(QLocale()));
        return s;
    }();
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
    stored().set(fromLocale(QLocale()));
}

const QString& DecimalSeparator::current()
{
    return stored().text;
}

const std::string& DecimalSeparator::currentUtf8()
{
    return stored().utf8;
}
