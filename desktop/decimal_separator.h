// SPDX-License-Identifier: GPL-3.0-or-later
// The decimal separator of the user's regional settings: one character, or
// "." when the locale's separator is longer. It is read at start and again
// whenever the system reports a change of its settings.
#pragma once

#include <QString>

class QLocale;

class DecimalSeparator {
public:
    // Reads the separator of the default locale (the system's, unless the
    // program or a test set another).
    static void reload();
    static const QString& current();

    // The separator rule on its own: one character, else ".".
    static QString fromLocale(const QLocale& locale);
};
