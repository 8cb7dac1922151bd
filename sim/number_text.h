// SPDX-License-Identifier: GPL-3.0-or-later
// Number texts: the program's own conversions between numbers and display
// texts. The decimal separator is passed in as one Unicode character encoded
// in UTF-8 (for example "," or "." or "\u066B"); texts are UTF-8.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "extended_float.h"

namespace sim {

// General decimal form with at most 15 significant digits: plain for decimal
// exponents -3..15, otherwise scientific ("9E-5", "1,5E20"). Zero gives "0".
// Every finite double gives a text that ParseValue reads back with the same
// separator. Non-finite values, which the program's arithmetic never produces,
// give "INF", "-INF" or "NAN"; those texts do not parse back.
std::string FormatValue(double x, std::string_view separator);

// x rounded to hundredths the way the displays show it: ties and values just
// short of a tie go towards zero (0.375 gives "0,37"). Throws FloatError
// (invalid operation) when x / 0.01 reaches 2^63 in magnitude.
std::string FormatRounded(double x, std::string_view separator);

// The text of a display read back as a number with a 64-bit significand.
// Throws ConvertError("'<text>' is not a valid floating point value") for any
// text outside the accepted grammar or out of range.
Extended ParseValue(std::string_view text, std::string_view separator);

// Whether `separator` can serve as the decimal separator of the three
// functions above: exactly one well-formed UTF-8 encoded character that is not
// an ASCII digit, '+', '-', 'E', 'e' or a space (those would make the texts
// ambiguous). The three functions throw std::invalid_argument for any other
// separator.
bool isUsableSeparator(std::string_view separator) noexcept;

// The separator the program writes for a language whose own decimal separator
// is `languageSeparator` (UTF-8, as the system or the browser gives it): that
// one when it is usable, "." otherwise (a separator of several characters, an
// empty one, or one that would make the texts ambiguous). Both front ends ask
// this for the separator of their language.
std::string_view separatorFor(std::string_view languageSeparator) noexcept;

class ConvertError : public std::runtime_error {
public:
    explicit ConvertError(std::string_view text);
};

}  // namespace sim
