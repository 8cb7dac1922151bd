// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target for ParseValue, built once with each back end of the extended
// arithmetic (tests/fuzz/CMakeLists.txt). The first byte picks the decimal
// separator, the other bytes are the text. Checked for every input:
//
//  - it returns or throws ConvertError, nothing else, and leaves the
//    floating-point flags of its back end (those of <cfenv>, or MPFR's) and
//    errno as they were;
//  - it accepts exactly the texts of the grammar, decided by a matcher of our
//    own below, unless the value lies beyond the long double range;
//  - an accepted text gives the long double nearest its exact decimal value
//    (ties to the even significand), worked out with exact rationals;
//  - a rejected text gives the message "'<text>' is not a valid floating
//    point value" (up to the first NUL byte, where what()'s C string ends).
//
// The grammar: spaces, an optional sign, decimal digits with at most one
// separator among them and at least one digit or the separator, an optional
// exponent ("E" or "e", an optional sign, digits), spaces; nothing else.
#include <cerrno>
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "exact.h"
#include "number_text.h"

using namespace fuzzcheck;

namespace {

const std::string_view separators[] = {",", ".", "\u066B", "\U0001F4A1"};

// What the matcher found in a text of the grammar.
struct Match {
    bool inGrammar = false;
    bool negative = false;
    std::string digits;        // all mantissa digits, the separator left out
    long long fractionDigits = 0;
    long long exponent = 0;    // the written exponent, held at +-10^12
};

// A deterministic automaton over the text's symbols.
Match matchGrammar(std::string_view text, std::string_view separator)
{
    enum State { Start, Sign, Whole, Fraction, E, ESign, EDigits, Trailing, Dead };
    enum Symbol { Space, PlusMinus, Digit, Separator, Exp, Other };
    Match match;
    State state = Start;
    bool exponentNegative = false;
    std::size_t i = 0;
    while (i < text.size() && state != Dead) {
        Symbol symbol = Other;
        std::size_t width = 1;
        const char c = text[i];
        if (text.substr(i, separator.size()) == separator) {
            symbol = Separator;
            width = separator.size();
        } else if (c == ' ') {
            symbol = Space;
        } else if (c == '+' || c == '-') {
            symbol = PlusMinus;
        } else if (c >= '0' && c <= '9') {
            symbol = Digit;
        } else if (c == 'e' || c == 'E') {
            symbol = Exp;
        }
        State next = Dead;
        switch (state) {
        case Start:
            next = symbol == Space ? Start : symbol == PlusMinus ? Sign : symbol == Digit ? Whole
                 : symbol == Separator ? Fraction : Dead;
            if (symbol == PlusMinus)
                match.negative = c == '-';
            break;
        case Sign:
            next = symbol == Digit ? Whole : symbol == Separator ? Fraction : Dead;
            break;
        case Whole:
            next = symbol == Digit ? Whole : symbol == Separator ? Fraction : symbol == Exp ? E
                 : symbol == Space ? Trailing : Dead;
            break;
        case Fraction:
            next = symbol == Digit ? Fraction : symbol == Exp ? E : symbol == Space ? Trailing : Dead;
            if (symbol == Digit)
                ++match.fractionDigits;
            break;
        case E:
            next = symbol == PlusMinus ? ESign : symbol == Digit ? EDigits : Dead;
            if (symbol == PlusMinus)
                exponentNegative = c == '-';
            break;
        case ESign:
        case EDigits:
            next = symbol == Digit ? EDigits : (state == EDigits && symbol == Space) ? Trailing : Dead;
            break;
        case Trailing:
            next = symbol == Space ? Trailing : Dead;
            break;
        case Dead:
            break;
        }
        if (symbol == Digit && (next == Whole || next == Fraction))
            match.digits += c;
        if (symbol == Digit && next == EDigits && match.exponent < 1'000'000'000'000LL)
            match.exponent = match.exponent * 10 + (c - '0');
        state = next;
        i += width;
    }
    match.inGrammar = state == Whole || state == Fraction || state == EDigits || state == Trailing;
    if (exponentNegative)
        match.exponent = -match.exponent;
    return match;
}

enum class Outcome { Zero, Finite, BeyondRange };

// Where the exact value lies: zero, within the range, or at or beyond the
// point halfway between LDBL_MAX and 2^16384, from which the nearest value
// is infinite. Values far below the smallest denormal give zero.
Outcome classify(const Match& match, mpq_class& value)
{
    const std::size_t first = match.digits.find_first_not_of('0');
    if (first == std::string::npos)
        return Outcome::Zero;
    const std::string digits = match.digits.substr(first);
    const long long exponent = match.exponent - match.fractionDigits;
    // The value lies in [10^(magnitude - 1), 10^magnitude).
    const long long magnitude = exponent + static_cast<long long>(digits.size());
    if (magnitude > 4934)  // 10^4933 exceeds LDBL_MAX = 1.19e4932
        return Outcome::BeyondRange;
    if (magnitude < -4952)  // below half the smallest denormal, 1.8e-4951
        return Outcome::Zero;
    value = decimalValue(digits, static_cast<long>(exponent));
    // Halfway between LDBL_MAX = (2^64 - 1) 2^16320 and 2^16384.
    const mpq_class limit = mpq_class(powerOf(2, 65) - 1) * powerOfTwo(16319);
    return value >= limit ? Outcome::BeyondRange : Outcome::Finite;
}

// Whether r is the long double nearest `value` (> 0), ties to an even significand.
bool isNearest(long double r, const mpq_class& value)
{
    if (!(r > 0) || !std::isfinite(r))
        return false;
    const mpq_class exact = exactValue(r);
    const bool even = (significandBits(r) & 1) == 0;
    const long double below = std::nextafter(r, 0.0L);
    const mpq_class lower = (exact + exactValue(below)) / 2;
    const mpq_class above = r == LDBL_MAX ? mpq_class(powerOfTwo(16384)) : exactValue(std::nextafter(r, INFINITY));
    const mpq_class upper = (exact + above) / 2;
    return (value > lower || (value == lower && even)) && (value < upper || (value == upper && even));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0 || size > 100'000)
        return 0;
    const std::string_view separator = separators[data[0] % std::size(separators)];
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string shown = printable(text) + " with separator " + printable(separator);

    // Flags and errno that the call must leave alone.
#if KENNLINIEN_PORTABLE_FLOAT
    mpfr_flags_clear(MPFR_FLAGS_ALL);
    mpfr_set_inexflag();
#else
    std::feclearexcept(FE_ALL_EXCEPT);
    std::feraiseexcept(FE_INEXACT);
#endif
    errno = 4321;
    std::optional<sim::Extended> parsed;
    std::string message;
    try {
        parsed = sim::ParseValue(text, separator);
    } catch (const sim::ConvertError& error) {
        message = error.what();
    }
#if KENNLINIEN_PORTABLE_FLOAT
    const bool flagsKept = mpfr_flags_save() == MPFR_FLAGS_INEXACT;
#else
    const bool flagsKept = std::fetestexcept(FE_ALL_EXCEPT) == FE_INEXACT;
#endif
    const int error = errno;
    require(flagsKept, shown + ": the floating-point flags changed");
    require(error == 4321, shown + ": errno changed");
    std::optional<long double> result;
    if (parsed)
        result = asLongDouble(*parsed);

    const Match match = matchGrammar(text, separator);
    mpq_class value;
    const Outcome outcome = match.inGrammar ? classify(match, value) : Outcome::BeyondRange;
    if (!match.inGrammar || outcome == Outcome::BeyondRange) {
        require(!result, shown + (match.inGrammar ? ": accepted beyond the range as " : ": accepted outside the grammar as ") +
                             (result ? hexFloat(*result) : ""));
        // what() is a C string: a text with a NUL byte gives the message up to
        // that byte (the program only reads texts it wrote, which have none).
        const std::string expected = "'" + text + "' is not a valid floating point value";
        require(message == expected.substr(0, expected.find('\0')), shown + ": wrong message " + printable(message));
        return 0;
    }
    require(result.has_value(), shown + ": rejected a text of the grammar: " + message);
    require(std::signbit(*result) == match.negative, shown + ": wrong sign " + hexFloat(*result));
    if (outcome == Outcome::Zero) {
        require(*result == 0, shown + ": zero expected, got " + hexFloat(*result));
        return 0;
    }
    const long double magnitude = std::fabs(*result);
    if (magnitude == 0) {
        // Rounds to zero only up to half the smallest denormal (a tie goes to the even zero).
        require(value <= powerOfTwo(-16446), shown + ": rounded to zero, but the value is larger");
        return 0;
    }
    require(isNearest(magnitude, value), shown + ": " + hexFloat(*result) + " is not the nearest long double");
    return 0;
}
