// SPDX-License-Identifier: GPL-3.0-or-later
// The decimal separator of the user's regional settings, as the core's rule
// (sim::separatorFor) takes it: the locale's own when it is one usable
// character, else ".". It is read at start and again whenever the system
// reports a change of its settings.
#pragma once

#include <QString>

#include <string>

class QLocale;

class DecimalSeparator {
public:
    // Reads the separator of the default locale (the system's, unless the
    // program or a test set another).
    static void reload();
    static const QString& current();
    // The same in UTF-8, as the window's core takes it.
    static const std::string& currentUtf8();

    // The separator the program writes for `locale`.
    static QString fromLocale(const QLocale& locale);
};
