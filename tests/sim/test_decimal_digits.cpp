// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of sim/decimal_digits.h: the 18 digits computed in integers must be
// those of the C library's "%.17e" (and, natively, of std::to_chars), digit
// for digit, for the display numbers, for exact ties and for random doubles;
// and the integer computation must cover the numbers the program writes.
#include "decimal_digits.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// "d.<17 digits>e<sign><exponent>" of |x|, as the C library writes it.
std::string printed(double x)
{
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17e", std::fabs(x));
    return buffer;
}

// The same from the digits and the exponent computed in integers.
std::string fromDigits(const char* digits, int exponent10)
{
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%c.%.17se%c%02d", digits[0], digits + 1, exponent10 < 0 ? '-' : '+',
                  exponent10 < 0 ? -exponent10 : exponent10);
    return buffer;
}

// Compares the two where the integer computation answers; returns whether it did.
bool agrees(double x)
{
    char digits[18];
    int exponent10 = 0;
    if (!sim::exactDigits18(x, digits, exponent10))
        return false;
    EXPECT_EQ(fromDigits(digits, exponent10), printed(x)) << "for " << printed(x);
#ifndef __EMSCRIPTEN__
    char buffer[40];
    const char* const end =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(x), std::chars_format::scientific, 17).ptr;
    EXPECT_EQ(fromDigits(digits, exponent10), std::string(static_cast<const char*>(buffer), end)) << "for " << printed(x);
#endif
    return true;
}

TEST(ExactDigits18, DisplayNumbersAndEdges)
{
    // Each is computed in integers (the program's numbers lie in this range)
    // and agrees with printf.
    const std::vector<double> covered = {
        1.0, 0.1, 0.5, 0.75, 0.78, 1.3, 2.0 / 3.0, 0.01, 12.34, 99.99, 100.0, 1234.5678,
        0.0123, 1e-3, 1e-5, 1e-9, 1.5e-10, 3.7e-2, 6.02214076e17, 9.999999999999999e17,
        0x1.fffffffffffffp-1, 0x1p-30, 123456789012345678.0, 99999999999999999.0,
        0.30000000000000004, 1e17, 1e16, 2.2250738585072014e-8, -0.75, -12.5,
    };
    for (double x : covered)
        EXPECT_TRUE(agrees(x)) << "not computed in integers: " << printed(x);
}

TEST(ExactDigits18, ExactTiesRoundToEven)
{
    // k / 2^19 with k odd has the 19 digits k * 5^19, the last a 5: the 18th
    // digit is a tie, rounded to even by printf. Both parities of the 18th
    // digit occur among consecutive k.
    int computed = 0;
    for (std::int64_t k = 52429; k < 52429 + 400; k += 2)
        computed += agrees(std::ldexp(double(k), -19)) ? 1 : 0;
    EXPECT_EQ(computed, 200);
    // And just below 1.
    for (std::int64_t k = 524287; k > 524287 - 200; k -= 2)
        EXPECT_TRUE(agrees(std::ldexp(double(k), -19)));
}

TEST(ExactDigits18, PowersOfTenAndTheirNeighbours)
{
    for (int e = -9; e <= 17; ++e) {
        const double p = std::pow(10.0, e);
        for (double x : {p, std::nextafter(p, 0.0), std::nextafter(p, 1e300)})
            EXPECT_TRUE(agrees(x)) << printed(x);
    }
}

TEST(ExactDigits18, OutsideItsRangeItLeavesTheDigitsToPrintf)
{
    const std::vector<double> left = {0.0, -0.0, std::numeric_limits<double>::infinity(),
                                      std::numeric_limits<double>::quiet_NaN(), 1e18, 1e300,
                                      std::numeric_limits<double>::max(), 1e-300, 5e-324,
                                      std::numeric_limits<double>::min()};
    for (double x : left) {
        char digits[18];
        std::memset(digits, 'x', sizeof digits);
        int exponent10 = 12345;
        EXPECT_FALSE(sim::exactDigits18(x, digits, exponent10)) << printed(x);
        EXPECT_EQ(exponent10, 12345);
    }
}

TEST(ExactDigits18, RandomDoubles)
{
    std::mt19937_64 random(20270104);
    // Random bit patterns over the whole range (most are left to printf), and
    // random significands at every binary exponent of the covered range.
    int computed = 0;
    for (int i = 0; i < 200000; ++i) {
        double x = 0;
        const std::uint64_t bits = random();
        std::memcpy(&x, &bits, sizeof x);
        if (std::isfinite(x))
            computed += agrees(x) ? 1 : 0;
    }
    EXPECT_GT(computed, 0);
    for (int e2 = -33; e2 <= 58; ++e2) {
        for (int i = 0; i < 4000; ++i) {
            const double x = std::ldexp(1.0 + double(random() >> 12) * 0x1p-52, e2);
            EXPECT_TRUE(agrees(x)) << printed(x);
        }
    }
}

}  // namespace
