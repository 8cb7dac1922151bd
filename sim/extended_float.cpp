// SPDX-License-Identifier: GPL-3.0-or-later
#include "extended_float.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ostream>

#if !KENNLINIEN_PORTABLE_FLOAT
#include <cfenv>
#endif

namespace sim {

const char* floatErrorMessage(FloatErrorKind kind) noexcept
{
    switch (kind) {
    case FloatErrorKind::InvalidOperation:
        return "Invalid floating point operation";
    case FloatErrorKind::DivisionByZero:
        return "Floating point division by zero";
    case FloatErrorKind::Overflow:
        return "Floating point overflow";
    }
    return "Invalid floating point operation";
}

FloatError::FloatError(FloatErrorKind kind)
    : std::runtime_error(floatErrorMessage(kind)), kind_(kind)
{
}

#if KENNLINIEN_PORTABLE_FLOAT

namespace {

// The x87 extended format in MPFR's terms (x = 0.1b... * 2^e): the largest
// finite number is just below 2^16384, the smallest normal one is 2^-16382 =
// 0.1b * 2^-16381, and the smallest subnormal one 2^-16445 = 0.1b * 2^-16444.
// mpfr_subnormalize rounds results below 0.1b * 2^(emin + 63) to fewer bits.
constexpr mpfr_exp_t extendedEmin = -16444;
constexpr mpfr_exp_t extendedEmax = 16384;

// MPFR keeps its exponent range per thread; every thread that computes sets
// it once.
thread_local bool rangeSet = false;

}  // namespace

void useExtendedRange() noexcept
{
    if (!rangeSet) [[unlikely]] {
        mpfr_set_emin(extendedEmin);
        mpfr_set_emax(extendedEmax);
        rangeSet = true;
    }
}

void clearFloatErrors() noexcept
{
    mpfr_flags_clear(MPFR_FLAGS_NAN | MPFR_FLAGS_DIVBY0 | MPFR_FLAGS_OVERFLOW);
}

void raiseFloatError(FloatErrorKind kind) noexcept
{
    switch (kind) {
    case FloatErrorKind::InvalidOperation:
        mpfr_set_nanflag();
        break;
    case FloatErrorKind::DivisionByZero:
        mpfr_set_divby0();
        break;
    case FloatErrorKind::Overflow:
        mpfr_set_overflow();
        break;
    }
}

void throwOnFloatErrors()
{
    const mpfr_flags_t raised =
        mpfr_flags_test(MPFR_FLAGS_NAN | MPFR_FLAGS_DIVBY0 | MPFR_FLAGS_OVERFLOW);
    if (raised == 0)
        return;
    clearFloatErrors();
    if (raised & MPFR_FLAGS_NAN)
        throw FloatError(FloatErrorKind::InvalidOperation);
    if (raised & MPFR_FLAGS_DIVBY0)
        throw FloatError(FloatErrorKind::DivisionByZero);
    throw FloatError(FloatErrorKind::Overflow);
}

void Extended::finish(int ternary) noexcept
{
    // Only results near the bottom of the range need the second rounding.
    if (mpfr_regular_p(&value_) && mpfr_get_exp(&value_) < extendedEmin + precision - 1)
        mpfr_subnormalize(&value_, ternary, MPFR_RNDN);
}

// The conversions from double and from integers are exact and only move bits:
// they build the significand in place instead of going through mpfr_set_d
// and mpfr_set_sj, which are several times slower.
static_assert(GMP_NAIL_BITS == 0 && Extended::precision % GMP_NUMB_BITS == 0);

void Extended::setRegular(bool negative, std::uint64_t significand, mpfr_exp_t exponent) noexcept
{
    // significand (top bit set) * 2^(exponent - 64); the lowest limb first.
    for (int i = 0; i < limbCount; ++i)
        limbs_[i] = static_cast<mp_limb_t>(significand >> (i * GMP_NUMB_BITS));
    initialise(negative ? -MPFR_REGULAR_KIND : MPFR_REGULAR_KIND, exponent);
}

Extended::Extended(double x) noexcept
{
    std::uint64_t raw = 0;
    std::memcpy(&raw, &x, sizeof raw);
    const bool negative = (raw >> 63) != 0;
    const int biased = static_cast<int>((raw >> 52) & 0x7FF);
    const std::uint64_t fraction = raw & ((std::uint64_t{1} << 52) - 1);
    if (biased == 0x7FF) {
        // Loading a quiet NaN is no invalid operation (mpfr_set_d would say so).
        initialise(fraction != 0 ? MPFR_NAN_KIND : negative ? -MPFR_INF_KIND : MPFR_INF_KIND, 0);
        return;
    }
    if (biased == 0 && fraction == 0) {
        initialise(negative ? -MPFR_ZERO_KIND : MPFR_ZERO_KIND, 0);
        return;
    }
    // |x| = significand * 2^exponent2; subnormal doubles are normal numbers here.
    std::uint64_t significand = biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
    long exponent2 = biased == 0 ? -1074 : biased - 1075;
    const int shift = std::countl_zero(significand);
    significand <<= shift;
    exponent2 -= shift;
    setRegular(negative, significand, exponent2 + 64);
}

Extended::Extended(long double x) noexcept
{
    if (std::isnan(x)) {
        initialise(MPFR_NAN_KIND, 0);
        return;
    }
    initialise(MPFR_ZERO_KIND, 0);
    useExtendedRange();
    finish(mpfr_set_ld(&value_, x, MPFR_RNDN));
}

std::ostream& operator<<(std::ostream& out, const Extended& x)
{
    return out << extendedBits(x);
}

Extended::Extended(long long n) noexcept
{
    if (n == 0) {
        initialise(MPFR_ZERO_KIND, 0);
        return;
    }
    std::uint64_t magnitude = n < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(n)
                                    : static_cast<std::uint64_t>(n);
    const int shift = std::countl_zero(magnitude);
    magnitude <<= shift;
    setRegular(n < 0, magnitude, 64 - shift);
}

Extended::operator double() const noexcept
{
    if (!mpfr_regular_p(&value_))
        return mpfr_get_d(&value_, MPFR_RNDN);  // NaN, infinity or zero, no flag
    // mpfr_get_d rounds once, to nearest even, into the subnormal doubles too.
    const double d = mpfr_get_d(&value_, MPFR_RNDN);
    if (std::isinf(d))
        mpfr_set_overflow();
    return d;
}

Extended Extended::operator-() const noexcept
{
    Extended r(*this);
    if (!mpfr_nan_p(&value_))  // mpfr_neg would set the NaN flag; the x87 unit does not
        mpfr_neg(&r.value_, &r.value_, MPFR_RNDN);  // exact
    return r;
}

// A quiet NaN operand gives a NaN without the invalid flag on the x87 unit,
// while MPFR sets its NaN flag for it; only NaNs that an operation makes
// from numbers (0/0, inf - inf, ...) count as invalid operations.
#define KENNLINIEN_EXTENDED_OPERATION(op, mpfrFunction)                              \
    Extended operator op(const Extended& a, const Extended& b) noexcept             \
    {                                                                               \
        Extended r;                                                                 \
        if (mpfr_nan_p(&a.value_) || mpfr_nan_p(&b.value_)) [[unlikely]] {          \
            r.initialise(MPFR_NAN_KIND, 0);                                         \
            return r;                                                               \
        }                                                                           \
        useExtendedRange();                                                         \
        r.finish(mpfrFunction(&r.value_, &a.value_, &b.value_, MPFR_RNDN));         \
        return r;                                                                   \
    }

KENNLINIEN_EXTENDED_OPERATION(+, mpfr_add)
KENNLINIEN_EXTENDED_OPERATION(-, mpfr_sub)
KENNLINIEN_EXTENDED_OPERATION(*, mpfr_mul)
KENNLINIEN_EXTENDED_OPERATION(/, mpfr_div)

#undef KENNLINIEN_EXTENDED_OPERATION

bool operator==(const Extended& a, const Extended& b) noexcept
{
    return mpfr_equal_p(&a.value_, &b.value_);
}

bool operator<(const Extended& a, const Extended& b) noexcept
{
    if (mpfr_nan_p(&a.value_) || mpfr_nan_p(&b.value_)) {
        mpfr_set_nanflag();
        return false;
    }
    return mpfr_less_p(&a.value_, &b.value_);
}

bool operator<=(const Extended& a, const Extended& b) noexcept
{
    if (mpfr_nan_p(&a.value_) || mpfr_nan_p(&b.value_)) {
        mpfr_set_nanflag();
        return false;
    }
    return mpfr_lessequal_p(&a.value_, &b.value_);
}

Extended extendedExp(const Extended& x) noexcept
{
    if (mpfr_nan_p(x.get()))
        return x;  // no invalid operation, as with a NaN operand above
    useExtendedRange();
    Extended r;
    r.finish(mpfr_exp(r.result(), x.get(), MPFR_RNDN));
    return r;
}

Extended extendedLog(const Extended& x) noexcept
{
    if (mpfr_nan_p(x.get()))
        return x;  // no invalid operation, as with a NaN operand above
    useExtendedRange();
    Extended r;
    r.finish(mpfr_log(r.result(), x.get(), MPFR_RNDN));
    return r;
}

Extended extendedAbs(const Extended& x) noexcept
{
    return mpfr_signbit(x.get()) ? -x : x;
}

bool extendedIsInf(const Extended& x) noexcept
{
    return mpfr_inf_p(x.get());
}

bool extendedSignBit(const Extended& x) noexcept
{
    return mpfr_signbit(x.get());
}

long long extendedLlrint(const Extended& x) noexcept
{
    return static_cast<long long>(mpfr_get_sj(x.get(), MPFR_RNDN));
}

Extended extendedFromParts(bool negative, std::uint64_t significand, int exponent2) noexcept
{
    useExtendedRange();
    Extended r;
    r.finish(mpfr_set_uj_2exp(r.result(), significand, exponent2, MPFR_RNDN));
    if (negative)
        r = -r;
    return r;
}

std::string extendedBits(const Extended& x)
{
    const bool negative = mpfr_signbit(x.get());
    if (mpfr_nan_p(x.get()))
        return "nan";
    if (mpfr_inf_p(x.get()))
        return negative ? "-inf" : "inf";
    if (mpfr_zero_p(x.get()))
        return negative ? "-0" : "0";
    // value = 0.1b... * 2^e = significand * 2^(e - 64)
    PreservedFloatFlags keep;
    mpfr_t scaled;
    mpfr_init2(scaled, Extended::precision);
    mpfr_mul_2si(scaled, x.get(), -mpfr_get_exp(x.get()) + 64, MPFR_RNDN);
    mpfr_abs(scaled, scaled, MPFR_RNDN);
    const auto significand = static_cast<unsigned long long>(mpfr_get_uj(scaled, MPFR_RNDN));
    mpfr_clear(scaled);
    char text[64];
    std::snprintf(text, sizeof text, "%s0x%016llxp%ld", negative ? "-" : "", significand,
                  static_cast<long>(mpfr_get_exp(x.get()) - 64));
    return text;
}

#else  // native

namespace {
constexpr int watchedFlags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;
}

void clearFloatErrors() noexcept
{
    // Clearing costs far more than testing: glibc stores and reloads the whole
    // x87 environment to clear a flag. The flags are nearly always clear
    // already (throwOnFloatErrors clears whatever it finds), so clear only
    // when one is set.
    if (std::fetestexcept(watchedFlags) != 0)
        std::feclearexcept(watchedFlags);
}

void raiseFloatError(FloatErrorKind kind) noexcept
{
    switch (kind) {
    case FloatErrorKind::InvalidOperation:
        std::feraiseexcept(FE_INVALID);
        break;
    case FloatErrorKind::DivisionByZero:
        std::feraiseexcept(FE_DIVBYZERO);
        break;
    case FloatErrorKind::Overflow:
        std::feraiseexcept(FE_OVERFLOW);
        break;
    }
}

void throwOnFloatErrors()
{
    const int raised = std::fetestexcept(watchedFlags);
    if (raised == 0)
        return;
    std::feclearexcept(watchedFlags);
    if (raised & FE_INVALID)
        throw FloatError(FloatErrorKind::InvalidOperation);
    if (raised & FE_DIVBYZERO)
        throw FloatError(FloatErrorKind::DivisionByZero);
    throw FloatError(FloatErrorKind::Overflow);
}

Extended extendedFromParts(bool negative, std::uint64_t significand, int exponent2) noexcept
{
    const Extended magnitude = std::ldexp(static_cast<Extended>(significand), exponent2);
    return negative ? -magnitude : magnitude;
}

std::string extendedBits(const Extended& x)
{
    const bool negative = std::signbit(x);
    if (std::isnan(x))
        return "nan";
    if (std::isinf(x))
        return negative ? "-inf" : "inf";
    if (x == 0)
        return negative ? "-0" : "0";
    int exponent = 0;
    // |x| = fraction * 2^exponent with 0.5 <= fraction < 1, subnormals included;
    // both steps are exact.
    const Extended fraction = std::frexp(std::fabs(x), &exponent);
    const auto significand = static_cast<unsigned long long>(std::ldexp(fraction, 64));
    char text[64];
    std::snprintf(text, sizeof text, "%s0x%016llxp%ld", negative ? "-" : "", significand,
                  static_cast<long>(exponent - 64));
    return text;
}

#endif

}  // namespace sim
