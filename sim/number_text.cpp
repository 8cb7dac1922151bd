// SPDX-License-Identifier: GPL-3.0-or-later
#include "number_text.h"

#include "decimal_digits.h"

#include <cerrno>
#if !KENNLINIEN_PORTABLE_FLOAT
#include <cfenv>
#endif
#include <charconv>
#include <cstdio>
#include <cmath>
#include <algorithm>
#include <cstdlib>

namespace sim {

namespace {

#if KENNLINIEN_PORTABLE_FLOAT
const Extended twoTo63 = extendedFromParts(false, 1, 63);
#else
constexpr Extended twoTo63 = 0x1p63L;
#endif

bool isDigit(char c) noexcept
{
    return c >= '0' && c <= '9';
}

void requireUsableSeparator(std::string_view separator)
{
    if (!isUsableSeparator(separator))
        throw std::invalid_argument("the decimal separator must be one UTF-8 character "
                                    "other than a digit, '+', '-', 'E', 'e' or a space");
}

// The decimal digits of |x| cut to 15 significant digits, trailing zeros
// dropped, and the exponent E with |x| = 0.d1d2... x 10^E. x is finite and not
// zero.
struct DecimalDigits {
    char digits[15];
    int count;  // 1..15
    int exponent;
};

// The digits and the exponent of "d.<17 digits>e<sign><exp>".
void readScientific(const char* buffer, const char* end, char* digits18, int& exponent10)
{
    digits18[0] = buffer[0];
    for (int i = 1; i < 18; ++i)
        digits18[i] = buffer[i + 1];  // skip the '.'
    // buffer[19] is 'e', buffer[20] the exponent's sign; from_chars takes no '+'.
    exponent10 = 0;
    std::from_chars(buffer + (buffer[20] == '+' ? 21 : 20), end, exponent10);
}

DecimalDigits digitsOf(double x)
{
    // 18 significant digits, correctly rounded to nearest: "d.<17 digits>e<exp>".
    char digits18[18];
    int exponent10 = 0;
#ifdef __EMSCRIPTEN__
    // The WebAssembly C++ library has no floating-point to_chars, and its C
    // library's printf is slow; the exact integer computation covers the
    // numbers the program writes, printf (exact too, and the process locale
    // there stays "C") the rest.
    if (!exactDigits18(x, digits18, exponent10)) {
        char buffer[40];
        const int length = std::snprintf(buffer, sizeof buffer, "%.17e", std::fabs(x));
        readScientific(buffer, buffer + length, digits18, exponent10);
    }
#else
    // std::to_chars does not depend on the process locale, whose decimal point
    // may be a comma once Qt has set it from LANG.
    // 40 characters always suffice ("d.dddddddddddddddddde-308" has 25).
    char buffer[40];
    const char* const end = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(x),
                                          std::chars_format::scientific, 17)
                                .ptr;
    readScientific(buffer, end, digits18, exponent10);
#endif

    DecimalDigits result{};
    result.exponent = exponent10 + 1;
    for (int i = 0; i < 15; ++i)
        result.digits[i] = digits18[i];
    if (digits18[15] >= '5') {
        int i = 14;
        while (i >= 0 && result.digits[i] == '9')
            result.digits[i--] = '0';
        if (i >= 0) {
            ++result.digits[i];
        } else {  // 999...9 became 1000...0
            result.digits[0] = '1';
            ++result.exponent;
        }
    }
    result.count = 15;
    while (result.count > 1 && result.digits[result.count - 1] == '0')
        --result.count;
    return result;
}

#if !KENNLINIEN_PORTABLE_FLOAT
// Keeps the floating-point environment (flags and trap masks) and errno of
// the caller: the conversion runs with all exceptions masked and leaves no flag
// behind.
class SuppressFloatErrors {
public:
    SuppressFloatErrors() noexcept : savedErrno_(errno) { std::feholdexcept(&saved_); }
    ~SuppressFloatErrors()
    {
        // MinGW-w64's fesetenv restores the x87 flags but leaves those of the
        // SSE unit, which its strtold sets too; clear them all first.
        std::feclearexcept(FE_ALL_EXCEPT);
        std::fesetenv(&saved_);
        errno = savedErrno_;
    }
    SuppressFloatErrors(const SuppressFloatErrors&) = delete;
    SuppressFloatErrors& operator=(const SuppressFloatErrors&) = delete;

private:
    std::fenv_t saved_;
    int savedErrno_;
};
#endif

// Converts sign * digits * 10^exponent10 to the nearest Extended (ties to
// even, subnormals included). digits has no leading zero and is not empty;
// the digit text has no decimal point, so no locale can change its reading.
// Returns false when the value lies beyond the Extended range; underflow
// towards zero is fine. Leaves no floating-point flag (and no errno) behind.
bool convertDigits(bool negative, const std::string& digits, long long exponent10, Extended& value)
{
    // Every value from 10^5000 up is far beyond the range (about 1.19e4932),
    // every value below 10^-5000 rounds to zero (the smallest subnormal is
    // about 3.6e-4951); outside those bounds the decimal exponent need not be
    // written out.
    const bool zero = digits == "0";
    const long long magnitude10 = exponent10 + static_cast<long long>(digits.size());
    if (!zero && magnitude10 > 5000)
        return false;
    std::string text;
    if (zero || magnitude10 < -5000) {
        text = negative ? "-0" : "0";
    } else {
        text.reserve(digits.size() + 24);
        if (negative)
            text += '-';
        text += digits;
        text += 'e';
        text += std::to_string(exponent10);
    }
#if KENNLINIEN_PORTABLE_FLOAT
    const PreservedFloatFlags keep;
    useExtendedRange();
    Extended result;
    char* end = nullptr;
    // MPFR reads decimal digits correctly rounded to the 64-bit significand;
    // finish() rounds once more, exactly, where the result is subnormal.
    result.finish(mpfr_strtofr(result.result(), text.c_str(), &end, 10, MPFR_RNDN));
#else
    const SuppressFloatErrors suppress;
    char* end = nullptr;
    // strtold rounds correctly to the x87 format with glibc and with MinGW-w64
    // (whose strtold is its own correctly rounding gdtoa code).
    // std::from_chars would be locale-free by design, but MinGW's libstdc++
    // reads long double there through a double, losing 11 bits.
    const Extended result = std::strtold(text.c_str(), &end);
#endif
    if (end != text.c_str() + text.size() || extendedIsInf(result))
        return false;
    value = result;
    return true;
}

}  // namespace

bool isUsableSeparator(std::string_view separator) noexcept
{
    if (separator.empty())
        return false;
    const auto lead = static_cast<unsigned char>(separator[0]);
    std::size_t length = 0;
    char32_t code = 0;
    if (lead < 0x80) {
        length = 1;
        code = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return false;
    }
    if (separator.size() != length)
        return false;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(separator[i]);
        if ((next & 0xC0) != 0x80)
            return false;
        code = (code << 6) | (next & 0x3F);
    }
    if (length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF)))
        return false;  // overlong form or surrogate
    if (length == 4 && (code < 0x10000 || code > 0x10FFFF))
        return false;
    if (length == 1) {
        const char c = separator[0];
        if (isDigit(c) || c == '+' || c == '-' || c == 'E' || c == 'e' || c == ' ')
            return false;
    }
    return true;
}

std::string_view separatorFor(std::string_view languageSeparator) noexcept
{
    return isUsableSeparator(languageSeparator) ? languageSeparator : std::string_view(".");
}

std::string FormatValue(double x, std::string_view separator)
{
    requireUsableSeparator(separator);
    if (std::isnan(x))
        return "NAN";
    if (std::isinf(x))
        return x < 0 ? "-INF" : "INF";
    if (x == 0)
        return "0";

    const DecimalDigits d = digitsOf(x);
    const std::string_view digits(d.digits, static_cast<std::size_t>(d.count));
    std::string text;
    if (std::signbit(x))
        text += '-';
    if (d.exponent >= -3 && d.exponent <= 0) {
        text += '0';
        text += separator;
        text.append(static_cast<std::size_t>(-d.exponent), '0');
        text += digits;
    } else if (d.exponent >= 1 && d.exponent <= 15) {
        const auto whole = static_cast<std::size_t>(d.exponent);
        if (digits.size() <= whole) {
            text += digits;
            text.append(whole - digits.size(), '0');
        } else {
            text += digits.substr(0, whole);
            text += separator;
            text += digits.substr(whole);
        }
    } else {
        text += digits[0];
        if (digits.size() > 1) {
            text += separator;
            text += digits.substr(1);
        }
        text += 'E';
        text += std::to_string(d.exponent - 1);
    }
    return text;
}

std::string FormatRounded(double x, std::string_view separator)
{
    requireUsableSeparator(separator);
    // 1 / (10 x 10) formed with a 64-bit significand and stored as a double:
    // the double nearest 0.01, slightly more than 0.01. Formed once.
    static const double hundredth = static_cast<double>(Extended{1} / (Extended{10} * Extended{10}));
    const double f = hundredth;
    const double rounded = checkedFloat([x, f]() -> double {
        const Extended q = Extended{x} / Extended{f};  // kept with 64 bits
        // Rounding to a 64-bit integer is an invalid operation from |q| = 2^63
        // on, for q = -2^63 too although it would still fit: the limit is the
        // same for both signs.
        if (!(extendedAbs(q) < twoTo63))
            throw FloatError(FloatErrorKind::InvalidOperation);
        const long long n = extendedLlrint(q);  // to nearest, ties to even
        return static_cast<double>(static_cast<Extended>(n) * Extended{f});
    });
    return FormatValue(rounded, separator);
}

Extended ParseValue(std::string_view text, std::string_view separator)
{
    requireUsableSeparator(separator);
    const auto invalid = [text] { return ConvertError(text); };

    // The text is checked against the grammar [sign]digits[sep digits][e[sign]digits]
    // and read as a sign, a digit string and a decimal exponent.
    std::size_t i = 0;
    const std::size_t size = text.size();
    while (i < size && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < size && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::string digits;  // whole and fraction digits together
    long long fractionDigits = 0;
    bool anyDigit = false;
    bool separatorSeen = false;
    while (i < size) {
        if (isDigit(text[i])) {
            anyDigit = true;
            if (!digits.empty() || text[i] != '0')  // no leading zeros
                digits += text[i];
            if (separatorSeen)
                ++fractionDigits;
            ++i;
        } else if (!separatorSeen && text.substr(i).starts_with(separator)) {
            separatorSeen = true;
            i += separator.size();
        } else {
            break;
        }
    }
    if (!anyDigit && !separatorSeen)
        throw invalid();
    long long exponent = 0;
    if (i < size && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool exponentNegative = false;
        if (i < size && (text[i] == '+' || text[i] == '-'))
            exponentNegative = text[i++] == '-';
        const std::size_t firstDigit = i;
        // Beyond 10^12 the written exponent decides alone between zero and
        // out of range, whatever the digits (a text is far shorter than 10^12).
        constexpr long long exponentCap = 1'000'000'000'000;
        while (i < size && isDigit(text[i])) {
            exponent = std::min(exponent * 10 + (text[i] - '0'), exponentCap);
            ++i;
        }
        if (i == firstDigit)
            throw invalid();
        if (exponentNegative)
            exponent = -exponent;
    }
    while (i < size && text[i] == ' ')
        ++i;
    if (i != size)
        throw invalid();

    if (digits.empty())  // zero, with its sign
        digits.push_back('0');
    Extended value = 0;
    if (!convertDigits(negative, digits, exponent - fractionDigits, value))
        throw invalid();
    return value;
}

namespace {
std::string convertErrorMessage(std::string_view text)
{
    constexpr std::string_view tail = "' is not a valid floating point value";
    std::string message;
    message.reserve(text.size() + tail.size() + 1);
    message += '\'';
    message += text;
    message += tail;
    return message;
}
}  // namespace

ConvertError::ConvertError(std::string_view text)
    : std::runtime_error(convertErrorMessage(text))
{
}

}  // namespace sim
