// SPDX-License-Identifier: GPL-3.0-or-later
// Extended-precision arithmetic and floating-point error reporting.
//
// Every intermediate result of the cell model, the number texts and the plot
// mapping carries a 64-bit significand (the x87 80-bit extended format) and is
// rounded to a double only where it is stored. Invalid operations, divisions
// by zero and overflows are detected through flags and turned into FloatError
// exceptions; underflow, denormals and inexact results are ignored.
//
// Two back ends give the same numbers bit for bit, chosen when the build is
// configured (KENNLINIEN_PORTABLE_FLOAT):
//  - native: Extended is the compiler's long double, which must be the x87
//    format; the flags are those of <cfenv>;
//  - portable: Extended is a small value class over GNU MPFR at a precision of
//    64 bits, rounding to nearest even, with the exponent range and the
//    subnormals of the x87 format; the flags are MPFR's own.
// Code written against the functions below (extendedExp, extendedLog,
// extendedAbs, extendedLlrint, extendedFromParts) works with both.
#pragma once

#include <cfloat>
#include <cstdint>
#include <iosfwd>
#include <stdexcept>
#include <string>

#if KENNLINIEN_PORTABLE_FLOAT
#if KENNLINIEN_MINI_GMP
// MPFR built on GMP's mini-gmp (the web edition) wants to be told so before
// mpfr.h, and the type of GMP's random states, which mini-gmp lacks and which
// mpfr.h names in functions not used here.
#define MPFR_USE_MINI_GMP 1
#include <climits>
#include <mini-gmp.h>
typedef long int gmp_randstate_t[1];
// What gmp.h would say of the limbs: whole words, no nail bits.
#define GMP_NAIL_BITS 0
#define GMP_NUMB_BITS (CHAR_BIT * static_cast<int>(sizeof(mp_limb_t)))
#endif
#include <mpfr.h>
#else
#include <cfenv>
#include <cmath>
static_assert(LDBL_MANT_DIG == 64,
              "long double must be the x87 80-bit extended format (64-bit significand); "
              "configure with -DKENNLINIEN_PORTABLE_FLOAT=ON on this machine");
#endif

namespace sim {

enum class FloatErrorKind { InvalidOperation, DivisionByZero, Overflow };

class FloatError : public std::runtime_error {
public:
    explicit FloatError(FloatErrorKind kind);
    FloatErrorKind kind() const noexcept { return kind_; }

private:
    FloatErrorKind kind_;
};

// The message texts the user may see in an error box.
const char* floatErrorMessage(FloatErrorKind kind) noexcept;

// Clears the invalid, division-by-zero and overflow flags.
void clearFloatErrors() noexcept;

// Sets the flag of one kind, as the arithmetic would.
void raiseFloatError(FloatErrorKind kind) noexcept;

// Throws FloatError when one of those flags is set (invalid first, then
// division by zero, then overflow) and clears the flags.
void throwOnFloatErrors();

#if KENNLINIEN_PORTABLE_FLOAT

// A number with a 64-bit significand and the exponent range of the x87
// extended format. Every operation rounds once, to nearest with ties to even,
// subnormal results included, and sets MPFR's flags the way the x87 unit sets
// its own. The significand lives inside the object: no operation allocates.
class Extended {
public:
    static constexpr mpfr_prec_t precision = 64;

    Extended() noexcept { initialise(MPFR_ZERO_KIND, 0); }
    Extended(double x) noexcept;  // exact
    // Exact where long double has at least 64 significand bits (x87, or the
    // 113 of binary128), otherwise rounded once; for constants in tests.
    Extended(long double x) noexcept;
    Extended(int n) noexcept : Extended(static_cast<long long>(n)) {}
    Extended(long n) noexcept : Extended(static_cast<long long>(n)) {}
    Extended(long long n) noexcept;  // exact: 64 bits hold every value
    Extended(unsigned n) noexcept : Extended(static_cast<long long>(n)) {}

    Extended(const Extended& other) noexcept { copyFrom(other); }
    Extended& operator=(const Extended& other) noexcept
    {
        copyFrom(other);
        return *this;
    }

    // Rounded to the nearest double, ties to even, as the x87 unit stores a
    // double: subnormal doubles where the value is that small, and infinity
    // with the overflow flag set where it rounds beyond the double range.
    explicit operator double() const noexcept;

    Extended operator-() const noexcept;
    Extended operator+() const noexcept { return *this; }

    friend Extended operator+(const Extended& a, const Extended& b) noexcept;
    friend Extended operator-(const Extended& a, const Extended& b) noexcept;
    friend Extended operator*(const Extended& a, const Extended& b) noexcept;
    friend Extended operator/(const Extended& a, const Extended& b) noexcept;

    Extended& operator+=(const Extended& b) noexcept { return *this = *this + b; }
    Extended& operator-=(const Extended& b) noexcept { return *this = *this - b; }
    Extended& operator*=(const Extended& b) noexcept { return *this = *this * b; }
    Extended& operator/=(const Extended& b) noexcept { return *this = *this / b; }

    // == and != are quiet; the orderings are an invalid operation when a NaN
    // takes part, as on the x87 unit.
    friend bool operator==(const Extended& a, const Extended& b) noexcept;
    friend bool operator!=(const Extended& a, const Extended& b) noexcept { return !(a == b); }
    friend bool operator<(const Extended& a, const Extended& b) noexcept;
    friend bool operator<=(const Extended& a, const Extended& b) noexcept;
    friend bool operator>(const Extended& a, const Extended& b) noexcept { return b < a; }
    friend bool operator>=(const Extended& a, const Extended& b) noexcept { return b <= a; }

    // Read-only access for MPFR calls; result() for writing a result that
    // the caller then passes through finish().
    mpfr_srcptr get() const noexcept { return &value_; }
    mpfr_ptr result() noexcept { return &value_; }
    // Rounds a result (with the ternary value of the MPFR call that made it)
    // into the subnormal range where it lies there.
    void finish(int ternary) noexcept;

private:
    static constexpr int limbCount = (precision + GMP_NUMB_BITS - 1) / GMP_NUMB_BITS;

    void setRegular(bool negative, std::uint64_t significand, mpfr_exp_t exponent) noexcept;
    void initialise(int kind, mpfr_exp_t exponent) noexcept
    {
        mpfr_custom_init_set(&value_, kind, exponent, precision, limbs_);
    }
    void copyFrom(const Extended& other) noexcept
    {
        for (int i = 0; i < limbCount; ++i)
            limbs_[i] = other.limbs_[i];
        value_ = other.value_;  // precision, sign and exponent
        mpfr_custom_move(&value_, limbs_);
    }

    __mpfr_struct value_;
    mp_limb_t limbs_[limbCount];
};

// Sets MPFR's exponent range to that of the x87 format for this thread (once;
// every operation above calls it). Needed before calling MPFR directly.
void useExtendedRange() noexcept;

// Writes extendedBits(x), so that test failures show the number.
std::ostream& operator<<(std::ostream& out, const Extended& x);

Extended extendedExp(const Extended& x) noexcept;  // correctly rounded
Extended extendedLog(const Extended& x) noexcept;  // correctly rounded
Extended extendedAbs(const Extended& x) noexcept;
bool extendedIsInf(const Extended& x) noexcept;
bool extendedSignBit(const Extended& x) noexcept;
// Rounded to an integer, ties to even; |x| must be below 2^63.
long long extendedLlrint(const Extended& x) noexcept;

// Keeps the flags of the caller: whatever runs during the life of one of
// these leaves no flag behind.
class PreservedFloatFlags {
public:
    PreservedFloatFlags() noexcept : saved_(mpfr_flags_save()) {}
    ~PreservedFloatFlags() { mpfr_flags_restore(saved_, MPFR_FLAGS_ALL); }
    PreservedFloatFlags(const PreservedFloatFlags&) = delete;
    PreservedFloatFlags& operator=(const PreservedFloatFlags&) = delete;

private:
    mpfr_flags_t saved_;
};

#else

using Extended = long double;

#if defined(__MINGW32__)
// MinGW-w64's expl and logl return their special results (inf on overflow,
// -inf for 0, NaN below 0) without raising the flags that the error reports
// rest on; raise them here as glibc's functions do. std::isless keeps a NaN
// argument quiet.
inline Extended extendedExp(Extended x) noexcept
{
    const Extended result = expl(x);
    if (std::isinf(result) && !std::isinf(x))
        std::feraiseexcept(FE_OVERFLOW | FE_INEXACT);
    return result;
}
inline Extended extendedLog(Extended x) noexcept
{
    if (x == 0)
        std::feraiseexcept(FE_DIVBYZERO);
    else if (std::isless(x, Extended(0)))
        std::feraiseexcept(FE_INVALID);
    return logl(x);
}
#else
inline Extended extendedExp(Extended x) noexcept { return expl(x); }
inline Extended extendedLog(Extended x) noexcept { return logl(x); }
#endif
inline Extended extendedAbs(Extended x) noexcept { return std::fabs(x); }
inline bool extendedIsInf(Extended x) noexcept { return std::isinf(x); }
inline bool extendedSignBit(Extended x) noexcept { return std::signbit(x); }
inline long long extendedLlrint(Extended x) noexcept { return std::llrint(x); }

#endif

// sign * significand * 2^exponent2, exactly; the significand must fit into
// 64 bits and the result into the extended range (subnormals included).
Extended extendedFromParts(bool negative, std::uint64_t significand, int exponent2) noexcept;

// The exact bits of a number in one form for both back ends: "0", "-0",
// "inf", "-inf", "nan", or "[-]0x<16 hex digits>p<exponent>" with the
// significand shifted so that its top bit is set (subnormals included).
std::string extendedBits(const Extended& x);

// A copy of x that the compiler cannot see through: keeps arithmetic on
// constants in tests from being done at compile time.
template <class T>
T opaque(T x) noexcept
{
    asm volatile("" : "+m"(x));
    return x;
}

// Runs compute() with the flags cleared and throws FloatError if it raised one.
// The build uses -frounding-math, so the compiler keeps the arithmetic between
// the two (opaque) calls.
template <class Compute>
auto checkedFloat(Compute&& compute) -> decltype(compute())
{
    clearFloatErrors();
    auto result = compute();
    asm volatile("" : : "m"(result));  // the result is complete before the flags are read
    throwOnFloatErrors();
    return result;
}

}  // namespace sim
