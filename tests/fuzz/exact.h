// SPDX-License-Identifier: GPL-3.0-or-later
// Exact arithmetic for the fuzz targets' checks. Every value the checks
// compare is turned into a GMP rational, so that no check shares a rounding
// step with the code it checks.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include <gmpxx.h>

#include "extended_float.h"

namespace fuzzcheck {

// An extended number as a long double, exactly: both back ends keep the x87
// format's 64-bit significand and exponent range. Leaves the flags alone.
inline long double asLongDouble(const sim::Extended& x)
{
#if KENNLINIEN_PORTABLE_FLOAT
    const sim::PreservedFloatFlags keep;
    return mpfr_get_ld(x.get(), MPFR_RNDN);
#else
    return x;
#endif
}

inline mpz_class powerOf(unsigned long base, unsigned long exponent)
{
    mpz_class result;
    mpz_ui_pow_ui(result.get_mpz_t(), base, exponent);
    return result;
}

// digits x 10^exponent, for a string of ASCII digits (empty: zero).
inline mpq_class decimalValue(const std::string& digits, long exponent)
{
    mpq_class value(digits.empty() ? mpz_class(0) : mpz_class(digits, 10));
    if (exponent >= 0)
        value *= powerOf(10, static_cast<unsigned long>(exponent));
    else
        value /= powerOf(10, static_cast<unsigned long>(-exponent));
    return value;
}

// 2^exponent.
inline mpq_class powerOfTwo(long exponent)
{
    mpq_class value(1);
    if (exponent >= 0)
        value *= powerOf(2, static_cast<unsigned long>(exponent));
    else
        value /= powerOf(2, static_cast<unsigned long>(-exponent));
    return value;
}

// The 64-bit significand of an x87 extended number as stored (its low eight
// bytes); its lowest bit tells whether the number is "even" for rounding.
inline std::uint64_t significandBits(long double x)
{
    static_assert(LDBL_MANT_DIG == 64, "x87 80-bit extended expected");
    std::uint64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

// The exact value of a finite long double (or double, which converts exactly).
inline mpq_class exactValue(long double x)
{
    if (x == 0)
        return 0;
    int exponent = 0;
    const long double fraction = std::frexp(std::fabs(x), &exponent);
    const auto significand = static_cast<unsigned long>(std::ldexp(fraction, 64));
    mpq_class value = mpq_class(mpz_class(significand)) * powerOfTwo(static_cast<long>(exponent) - 64);
    return std::signbit(x) ? mpq_class(-value) : value;
}

inline mpq_class absolute(const mpq_class& x)
{
    return x < 0 ? mpq_class(-x) : x;
}

// The text in a form that shows every byte.
inline std::string printable(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && c != '"' && c != '\\') {
            out += c;
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            out += hex;
        }
    }
    return out + "\"";
}

// A failed check: says why and ends the run, so that libFuzzer keeps the input.
[[noreturn]] inline void fail(const std::string& what)
{
    std::fprintf(stderr, "\nCHECK FAILED: %s\n", what.c_str());
    std::abort();
}

inline void require(bool condition, const std::string& what)
{
    if (!condition)
        fail(what);
}

inline std::string hexFloat(long double x)
{
    char text[64];
    std::snprintf(text, sizeof text, "%La", x);
    return text;
}

}  // namespace fuzzcheck
