// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the floating-point error reporting (sim/extended_float.h): each of
// the three FloatError kinds reaches the caller of checkedFloat with its exact
// message; underflow and inexact results raise nothing. The operands pass
// through sim::opaque so that the compiler cannot fold the operations away.
#include "extended_float.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cstdint>
#include <thread>
#include <cfloat>

namespace {

using sim::checkedFloat;
using sim::Extended;
using sim::FloatError;
using sim::FloatErrorKind;

// Values the compiler cannot see through, so that the arithmetic runs.
Extended zero() { return sim::opaque(Extended(0.0L)); }
Extended one() { return sim::opaque(Extended(1.0L)); }
Extended three() { return sim::opaque(Extended(3.0L)); }
Extended huge() { return sim::opaque(Extended(1e4000L)); }   // far beyond the double range
Extended tiny() { return sim::opaque(Extended(1e-4000L)); }  // far below the double range
volatile double smallestNormal = DBL_MIN;

template <class Compute>
void expectFloatError(Compute&& compute, FloatErrorKind kind, const char* message)
{
    try {
        (void)checkedFloat(compute);
        ADD_FAILURE() << "no FloatError, expected \"" << message << "\"";
    } catch (const FloatError& error) {
        EXPECT_EQ(error.kind(), kind);
        EXPECT_STREQ(error.what(), message);
        EXPECT_STREQ(sim::floatErrorMessage(kind), message);
    }
}

TEST(CheckedFloat, InvalidOperation)
{
    expectFloatError([] { return zero() / zero(); }, FloatErrorKind::InvalidOperation,
                     "Invalid floating point operation");
}

TEST(CheckedFloat, DivisionByZero)
{
    expectFloatError([] { return one() / zero(); }, FloatErrorKind::DivisionByZero,
                     "Floating point division by zero");
}

TEST(CheckedFloat, OverflowWhenStoredAsDouble)
{
    expectFloatError([] { return static_cast<double>(huge()); }, FloatErrorKind::Overflow,
                     "Floating point overflow");
}

TEST(CheckedFloat, OverflowInExtendedArithmetic)
{
    expectFloatError([] { return huge() * huge(); }, FloatErrorKind::Overflow,
                     "Floating point overflow");
}

TEST(CheckedFloat, UnderflowAndInexactRaiseNothing)
{
    double stored = -1;
    EXPECT_NO_THROW(stored = checkedFloat([] { return static_cast<double>(tiny()); }));
    EXPECT_EQ(stored, 0.0);
    double subnormal = -1;
    EXPECT_NO_THROW(subnormal = checkedFloat([] { return smallestNormal / 3.0; }));
    EXPECT_GT(subnormal, 0.0);
    EXPECT_LT(subnormal, DBL_MIN);
    Extended third = 0;
    EXPECT_NO_THROW(third = checkedFloat([] { return one() / three(); }));
    EXPECT_EQ(third, 1.0L / 3.0L);
}

// The x87 range and its subnormals hold in every thread, not only in the one
// that computed first (MPFR keeps its exponent range per thread).
TEST(CheckedFloat, RangeAndSubnormalsInAnotherThread)
{
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    GTEST_SKIP() << "this WebAssembly build has no threads";
#endif
    const Extended smallest = sim::extendedFromParts(false, 1, -16445);
    const Extended largest = sim::extendedFromParts(false, ~std::uint64_t{0}, 16320);
    bool tieWentToEven = false;
    bool overflowSeen = false;
    std::thread([&] {
        // 1.5 times the smallest subnormal lies halfway between 1 and 2 times it.
        tieWentToEven = sim::opaque(smallest) * 1.5 == smallest * 2;
        try {
            (void)checkedFloat([&] { return sim::opaque(largest) * 2; });
        } catch (const FloatError& error) {
            overflowSeen = error.kind() == FloatErrorKind::Overflow;
        }
    }).join();
    EXPECT_TRUE(tieWentToEven);
    EXPECT_TRUE(overflowSeen);
}

TEST(CheckedFloat, StaleFlagsAreClearedBeforeTheComputation)
{
    sim::raiseFloatError(FloatErrorKind::DivisionByZero);
    sim::raiseFloatError(FloatErrorKind::Overflow);
    sim::raiseFloatError(FloatErrorKind::InvalidOperation);
    EXPECT_NO_THROW(checkedFloat([] { return one() / three(); }));
}

TEST(CheckedFloat, FlagsAreClearedAfterAnError)
{
    EXPECT_THROW(checkedFloat([] { return one() / zero(); }), FloatError);
#if !KENNLINIEN_PORTABLE_FLOAT
    EXPECT_EQ(std::fetestexcept(FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID), 0);
#endif
    EXPECT_NO_THROW(sim::throwOnFloatErrors());
}

TEST(CheckedFloat, InvalidComesBeforeDivisionByZeroBeforeOverflow)
{
    expectFloatError(
        [] {
            sim::raiseFloatError(FloatErrorKind::Overflow);
            sim::raiseFloatError(FloatErrorKind::DivisionByZero);
            sim::raiseFloatError(FloatErrorKind::InvalidOperation);
            return 0;
        },
        FloatErrorKind::InvalidOperation, "Invalid floating point operation");
    expectFloatError(
        [] {
            sim::raiseFloatError(FloatErrorKind::Overflow);
            sim::raiseFloatError(FloatErrorKind::DivisionByZero);
            return 0;
        },
        FloatErrorKind::DivisionByZero, "Floating point division by zero");
}

}  // namespace
