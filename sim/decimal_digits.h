// SPDX-License-Identifier: GPL-3.0-or-later
// The first 18 significant decimal digits of a double, correctly rounded to
// nearest with ties to even, as printf's "%.17e" and std::to_chars in
// scientific form with 17 digits write them, computed exactly in 128-bit
// integers where the value allows it.
//
// The WebAssembly build has no floating-point to_chars, and its C library's
// printf works through 128-bit long doubles in software: about a quarter of a
// microsecond per number, four numbers a slider step. Here the double
// m * 2^e is multiplied by 10^k in integers, with k chosen so that the
// product has 18 digits before the point; that is exact while 5^k and the
// shift fit into 128 bits, which holds for every value from about 1e-10 up
// to 1e18 (the numbers the program writes). Other values are left to printf.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

namespace sim {

// Writes the 18 digits of |x| to digits (no point, no terminator) and the
// decimal exponent of the first one (|x| = d.ddd... x 10^exponent10), and
// returns true; returns false, writing nothing, where x is zero, not finite,
// or outside the range this computes exactly.
inline bool exactDigits18(double x, char* digits, int& exponent10)
{
    using Uint128 = unsigned __int128;
    std::uint64_t bits = 0;  // (the WebAssembly C++ library has no std::bit_cast)
    std::memcpy(&bits, &x, sizeof bits);
    const int biased = int((bits >> 52) & 0x7ff);
    std::uint64_t m = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased == 0x7ff || (biased == 0 && m == 0))
        return false;
    int e2 = 0;  // |x| = m * 2^e2
    if (biased == 0) {
        e2 = -1074;
    } else {
        m |= std::uint64_t{1} << 52;
        e2 = biased - 1075;
    }
    constexpr std::uint64_t ten17 = 100'000'000'000'000'000ull;
    constexpr std::uint64_t ten18 = 1'000'000'000'000'000'000ull;
    // A first guess of the exponent, checked and corrected below.
    int e10 = int(std::floor(std::log10(std::fabs(x))));
    for (int attempt = 0; attempt < 4; ++attempt) {
        const int k = 17 - e10;  // |x| * 10^k has 18 digits before the point
        // 5^27 < 2^63: m * 5^k < 2^116. A negative k (|x| from 1e18 on) would
        // divide by a power of five: left to printf. The guess may be one off
        // at the range's ends.
        if (k < 0 || k > 27) {
            if (attempt > 0)
                return false;
            e10 += k < 0 ? -1 : 1;
            continue;
        }
        std::uint64_t five = 1;
        for (int i = 0; i < k; ++i)
            five *= 5;
        const Uint128 product = Uint128(m) * five;  // |x| * 10^k = product * 2^(e2 + k)
        const int shift = e2 + k;
        Uint128 whole = 0;  // the integer part of |x| * 10^k
        Uint128 rest = 0;   // the fraction, in units of 2^shift
        Uint128 half = 0;
        if (shift >= 0) {
            if (shift > 12)  // product < 2^116: beyond that it would not fit (and not have 18 digits)
                return false;
            whole = product << shift;
        } else {
            if (shift < -127)
                return false;
            whole = product >> -shift;
            rest = product & ((Uint128(1) << -shift) - 1);
            half = Uint128(1) << (-shift - 1);
        }
        if (whole < ten17) {
            --e10;
            continue;
        }
        if (whole >= ten18) {
            ++e10;
            continue;
        }
        std::uint64_t n = std::uint64_t(whole);
        if (rest > half || (rest == half && half != 0 && (n & 1)))
            ++n;
        if (n == ten18) {  // 999...9.5 and above became 10^18
            n = ten17;
            ++e10;
        }
        for (int i = 17; i >= 0; --i) {
            digits[i] = char('0' + n % 10);
            n /= 10;
        }
        exponent10 = e10;
        return true;
    }
    return false;
}

}  // namespace sim
