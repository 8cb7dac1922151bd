// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target for FormatValue and FormatRounded, built once with each back end
// of the extended arithmetic (tests/fuzz/CMakeLists.txt). The first byte picks the
// decimal separator; every following group of eight bytes is a double (any
// bit pattern: zeros, denormals, infinities, NaNs). Checked for each double x:
//
// FormatValue
//  - a non-finite x gives "INF", "-INF" or "NAN", which ParseValue rejects;
//  - zero gives "0"; otherwise the text has the expected shape (a "-" for a
//    negative x, plain for decimal exponents -3..15 and scientific outside,
//    no superfluous zeros) and at most 15 significant digits;
//  - the text reads back under the same separator, and its exact value lies
//    within half a unit in the 15th significant digit of x (plus the half
//    unit in the 18th digit that the first rounding to 18 digits may add), so
//    well within one unit.
//
// FormatRounded
//  - it throws FloatError (invalid operation) exactly when |x / f| is not
//    below 2^63, f being the double nearest 0.01 (NaN and infinities
//    included), and throws nothing else;
//  - otherwise the text reads back under the same separator; below 10^12 it
//    has at most two decimals and lies within 0.005 of x (plus the small
//    excess of f over 0.01), and a double exactly halfway between two
//    hundredths goes towards zero.
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "exact.h"
#include "number_text.h"

using namespace fuzzcheck;

namespace {

const std::string_view separators[] = {",", ".", "\u066B", "\U0001F4A1"};

// A text of the form FormatValue writes, taken apart: sign, significant
// digits, and the exponent E with |value| = 0.d1d2... x 10^E.
struct Decoded {
    bool negative = false;
    bool scientific = false;
    std::string digits;  // without leading zeros
    long exponent = 0;
};

std::string shape(std::string_view text, std::string_view separator, Decoded& out)
{
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') {
        out.negative = true;
        ++i;
    }
    std::string whole, fraction;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        whole += text[i++];
    const bool hasSeparator = text.substr(i, separator.size()) == separator;
    if (hasSeparator) {
        i += separator.size();
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            fraction += text[i++];
        if (fraction.empty())
            return "a separator without digits after it";
        if (fraction.back() == '0')
            return "trailing zeros after the separator";
    }
    long written = 0;
    if (i < text.size() && text[i] == 'E') {
        out.scientific = true;
        ++i;
        const bool negative = i < text.size() && text[i] == '-';
        if (negative)
            ++i;
        const std::size_t first = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9' && i - first < 6)
            written = written * 10 + (text[i++] - '0');
        if (i == first)
            return "an exponent without digits";
        if (text[first] == '0' && i - first > 1)
            return "leading zeros in the exponent";
        if (negative)
            written = -written;
    }
    if (i != text.size())
        return "unexpected characters";
    if (whole.empty())
        return "no digit before the separator";
    if (out.scientific) {
        if (whole.size() != 1 || whole == "0")
            return "scientific form without one leading non-zero digit";
        out.digits = whole + fraction;
        out.exponent = written + 1;
    } else if (whole == "0") {
        if (fraction.empty())
            return "zero where no zero belongs";
        const std::size_t first = fraction.find_first_not_of('0');
        out.digits = fraction.substr(first);
        out.exponent = -static_cast<long>(first);
    } else {
        if (whole[0] == '0')
            return "leading zeros";
        out.digits = whole + fraction;
        out.exponent = static_cast<long>(whole.size());
    }
    while (!out.digits.empty() && out.digits.back() == '0')
        out.digits.pop_back();  // zeros that pad a whole number
    return {};
}

// E with 10^(E-1) <= |x| < 10^E, for a finite non-zero x of exact value
// `magnitude` = |x|; log10 gives the start, exact comparisons the answer.
long decimalExponent(double x, const mpq_class& magnitude)
{
    long e = static_cast<long>(std::floor(std::log10(std::fabs(x)))) + 1;
    while (decimalValue("1", e - 1) > magnitude)
        --e;
    while (decimalValue("1", e) <= magnitude)
        ++e;
    return e;
}

void checkFormatValue(double x, std::string_view separator, const std::string& shown)
{
    const std::string text = sim::FormatValue(x, separator);
    if (!std::isfinite(x)) {
        const char* expected = std::isnan(x) ? "NAN" : x < 0 ? "-INF" : "INF";
        require(text == expected, shown + ": FormatValue gave " + printable(text) + " for a non-finite value");
        bool rejected = false;
        try {
            sim::ParseValue(text, separator);
        } catch (const sim::ConvertError&) {
            rejected = true;
        }
        require(rejected, shown + ": " + text + " parsed");
        return;
    }
    if (x == 0) {
        require(text == "0", shown + ": zero gave " + printable(text));
        return;
    }
    Decoded decoded;
    const std::string wrong = shape(text, separator, decoded);
    require(wrong.empty(), shown + ": FormatValue gave " + printable(text) + ": " + wrong);
    require(decoded.negative == std::signbit(x), shown + ": " + printable(text) + " has the wrong sign");
    require(!decoded.digits.empty() && decoded.digits.size() <= 15,
            shown + ": " + printable(text) + " has more than 15 significant digits");
    const bool plainRange = decoded.exponent >= -3 && decoded.exponent <= 15;
    require(decoded.scientific != plainRange, shown + ": " + printable(text) + " uses the wrong form");

    long double back = 0;
    try {
        back = asLongDouble(sim::ParseValue(text, separator));
    } catch (const std::exception& error) {
        fail(shown + ": FormatValue's " + printable(text) + " does not parse back: " + error.what());
    }
    require(std::signbit(back) == std::signbit(x), shown + ": " + printable(text) + " parses back with the wrong sign");

    const mpq_class exact = absolute(exactValue(x));
    const mpq_class written = decimalValue(decoded.digits, decoded.exponent - static_cast<long>(decoded.digits.size()));
    const long e = decimalExponent(x, exact);
    const mpq_class unit = decimalValue("1", e - 15);  // one unit in the 15th significant digit
    require(absolute(written - exact) <= unit * mpq_class(1001, 2000),
            shown + ": " + printable(text) + " is more than half a unit in the 15th digit away");
    require(absolute(exactValue(back) - exactValue(x)) <= unit,
            shown + ": " + printable(text) + " reads back as " + hexFloat(back) + ", more than a unit away");
}

void checkFormatRounded(double x, std::string_view separator, const std::string& shown)
{
    const double f = static_cast<double>(1.0L / (10.0L * 10.0L));
    const long double q = static_cast<long double>(x) / f;
    const bool beyond = !(std::fabs(q) < 0x1p63L);
    std::string text;
    try {
        text = sim::FormatRounded(x, separator);
    } catch (const sim::FloatError& error) {
        require(beyond, shown + ": FormatRounded threw \"" + error.what() + "\" for |x / f| below 2^63");
        require(error.kind() == sim::FloatErrorKind::InvalidOperation,
                shown + ": FormatRounded threw \"" + error.what() + "\", not an invalid operation");
        return;
    }
    require(!beyond, shown + ": FormatRounded gave " + printable(text) + " where |x / f| reaches 2^63");

    long double back = 0;
    try {
        back = asLongDouble(sim::ParseValue(text, separator));
    } catch (const std::exception& error) {
        fail(shown + ": FormatRounded's " + printable(text) + " does not parse back: " + error.what());
    }
    (void)back;
    if (!(std::fabs(x) < 1e12))
        return;
    mpq_class shownValue = 0;
    if (text != "0") {
        Decoded decoded;
        const std::string wrong = shape(text, separator, decoded);
        require(wrong.empty(), shown + ": FormatRounded gave " + printable(text) + ": " + wrong);
        const std::size_t at = text.find(separator);
        require(at == std::string::npos || text.size() - at - separator.size() <= 2,
                shown + ": " + printable(text) + " has more than two decimals");
        shownValue = decimalValue(decoded.digits, decoded.exponent - static_cast<long>(decoded.digits.size()));
        if (decoded.negative)
            shownValue = -shownValue;
    }
    const mpq_class exact = exactValue(x);
    // The nearest multiple n of f lies within f / 2 of x; n / 100 differs from
    // n f by n (f - 0.01), about |x| 2.1e-17.
    const mpq_class tolerance = mpq_class(1, 200) + absolute(exact) / decimalValue("1", 16) + decimalValue("1", -15);
    require(absolute(shownValue - exact) <= tolerance,
            shown + ": " + printable(text) + " is more than 0.005 away");
    // A double exactly halfway between two hundredths: 200 x is an odd integer.
    const mpq_class twoHundred = exact * 200;
    if (twoHundred.get_den() == 1 && mpz_odd_p(twoHundred.get_num().get_mpz_t()))
        require(absolute(shownValue) < absolute(exact),
                shown + ": the halfway value gave " + printable(text) + ", not the hundredth towards zero");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 + sizeof(double))
        return 0;
    const std::string_view separator = separators[data[0] % std::size(separators)];
    for (std::size_t at = 1; at + sizeof(double) <= size; at += sizeof(double)) {
        double x = 0;
        std::memcpy(&x, data + at, sizeof x);
        const std::string shown = "x = " + hexFloat(x) + " with separator " + printable(separator);
        checkFormatValue(x, separator, shown);
        checkFormatRounded(x, separator, shown);
    }
    return 0;
}
