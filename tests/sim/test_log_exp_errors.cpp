// SPDX-License-Identifier: GPL-3.0-or-later
// The special results of extendedLog and extendedExp raise the floating-point
// errors that the cell model reports: the logarithm of zero is a division by
// zero, of a negative number an invalid operation, and an exponential beyond
// the extended range an overflow, while one that underflows raises nothing.
// Not every C library raises these flags in its logl and expl (MinGW-w64's
// does not), so the back end must.
#include "extended_float.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>

namespace {

using sim::checkedFloat;
using sim::Extended;
using sim::FloatError;
using sim::FloatErrorKind;

enum class Function { Log, Exp };

struct SpecialCase {
    const char* name;
    Function function;
    double argument;
    std::optional<FloatErrorKind> error;
};

std::ostream& operator<<(std::ostream& out, const SpecialCase& c) { return out << c.name; }

class LogExpErrors : public testing::TestWithParam<SpecialCase> {};

TEST_P(LogExpErrors, RaiseTheErrorOfTheirSpecialResult)
{
    const SpecialCase& c = GetParam();
    const auto compute = [&] {
        const Extended x = sim::opaque(Extended(c.argument));
        return static_cast<double>(c.function == Function::Log ? sim::extendedLog(x)
                                                                : sim::extendedExp(x));
    };
    if (!c.error) {
        EXPECT_NO_THROW((void)checkedFloat(compute));
        return;
    }
    try {
        (void)checkedFloat(compute);
        ADD_FAILURE() << "no FloatError";
    } catch (const FloatError& error) {
        EXPECT_EQ(error.kind(), *c.error);
    }
}

// exp(12000) is beyond the largest extended number (about e^11356.5) and
// exp(-12000) below the smallest subnormal.
INSTANTIATE_TEST_SUITE_P(
    SpecialArguments, LogExpErrors,
    testing::Values(SpecialCase{"LogOfZero", Function::Log, 0.0, FloatErrorKind::DivisionByZero},
                    SpecialCase{"LogOfMinusZero", Function::Log, -0.0, FloatErrorKind::DivisionByZero},
                    SpecialCase{"LogOfMinusOne", Function::Log, -1.0, FloatErrorKind::InvalidOperation},
                    SpecialCase{"LogOfMinusInfinity", Function::Log, -INFINITY,
                                FloatErrorKind::InvalidOperation},
                    SpecialCase{"LogOfTheSmallestSubnormal", Function::Log, 4.9406564584124654e-324,
                                std::nullopt},
                    SpecialCase{"ExpBeyondTheRange", Function::Exp, 12000.0, FloatErrorKind::Overflow},
                    SpecialCase{"ExpUnderflowing", Function::Exp, -12000.0, std::nullopt}),
    [](const testing::TestParamInfo<SpecialCase>& info) { return std::string(info.param.name); });

}  // namespace
