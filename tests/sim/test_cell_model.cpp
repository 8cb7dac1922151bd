// SPDX-License-Identifier: GPL-3.0-or-later
// The cell model against the worked values of the six levels.
#include <cmath>
#include <cstdio>

#include <gtest/gtest.h>

#include "cell_model.h"
#include "extended_float.h"

using namespace sim;

namespace {

ModelState levelModel(int index)
{
    const CellLevel& level = LevelTable[index];
    return {level.UL, level.Ik, SaturationCurrent(level.UL, level.Ik)};
}

// True when value, to three significant digits, reads as expected.
::testing::AssertionResult threeDigits(double value, double expected)
{
    char a[32];
    char b[32];
    std::snprintf(a, sizeof a, "%.2e", value);
    std::snprintf(b, sizeof b, "%.2e", expected);
    if (std::string(a) == b)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << value << " reads " << a << ", expected " << b;
}

struct WorkedLevel {
    double IS;
    double U[4];  // at Ik/4, Ik/2, 3Ik/4, 0.9Ik
    double P[4];
};

const WorkedLevel worked[6] = {
    {4.42e-9, {0.768, 0.752, 0.725, 0.688}, {0.250, 0.489, 0.706, 0.805}},
    {8.63e-9, {0.738, 0.722, 0.695, 0.658}, {0.222, 0.433, 0.625, 0.711}},
    {2.26e-8, {0.688, 0.672, 0.645, 0.608}, {0.155, 0.303, 0.435, 0.492}},
    {6.92e-8, {0.638, 0.622, 0.595, 0.558}, {0.126, 0.246, 0.352, 0.397}},
    {1.12e-6, {0.488, 0.472, 0.445, 0.408}, {0.0366, 0.0708, 0.100, 0.110}},
    {4.54e-6, {0.388, 0.372, 0.345, 0.308}, {0.00971, 0.0186, 0.0258, 0.0277}},
};

class PerLevel : public ::testing::TestWithParam<int> {};

TEST_P(PerLevel, SaturationCurrentAndOperatingPointsMatchTheWorkedValues)
{
    const int index = GetParam();
    const ModelState model = levelModel(index);
    EXPECT_TRUE(threeDigits(model.IS, worked[index].IS));
    const double fractions[4] = {0.25, 0.5, 0.75, 0.9};
    for (int k = 0; k < 4; ++k) {
        const double I = fractions[k] * model.Ik;
        const double U = VoltageAt(I, model);
        EXPECT_TRUE(threeDigits(U, worked[index].U[k])) << "level " << index + 1 << " at " << I;
        EXPECT_TRUE(threeDigits(power(U, I), worked[index].P[k])) << "level " << index + 1;
    }
}

TEST_P(PerLevel, EndsOfTheCharacteristicAreExact)
{
    const ModelState model = levelModel(GetParam());
    EXPECT_GT(model.IS, 0);
    EXPECT_EQ(VoltageAt(0, model), model.UL);
    EXPECT_EQ(VoltageAt(model.Ik, model), 0.0);
}

TEST_P(PerLevel, VoltageFallsAsTheCurrentRises)
{
    const ModelState model = levelModel(GetParam());
    double previous = VoltageAt(0, model);
    for (int step = 1; step <= 1000; ++step) {
        const double U = VoltageAt(model.Ik * step / 1000, model);
        EXPECT_LE(U, previous);
        previous = U;
    }
}

INSTANTIATE_TEST_SUITE_P(AllLevels, PerLevel, ::testing::Range(0, 6));

TEST(CellModel, DoubleIntermediatesWouldMissTheOpenCircuitVoltageAtLevelThree)
{
    // The reason for extended intermediates: in doubles, U(0) at level "3"
    // comes out one unit in the last place above 0.7.
    const ModelState model = levelModel(2);
    volatile double ut = 0.04;
    const double inDoubles = ut * std::log((model.Ik - 0.0) / model.IS + 1.0);
    EXPECT_NE(inDoubles, model.UL);
    EXPECT_EQ(inDoubles, std::nextafter(0.7, 1.0));
    EXPECT_EQ(VoltageAt(0, model), 0.7);
}

TEST(CellModel, TemperatureVoltageIsTheExtendedNumberNearest004)
{
    EXPECT_NE(UT, static_cast<Extended>(0.04));
    EXPECT_EQ(UT, 0.04L);
}

TEST(CellModel, CurrentsBeyondTheShortCircuitRaiseFloatErrors)
{
    // A model with exact numbers: I = Ik + IS makes the logarithm's argument
    // exactly 0, a larger current makes it negative.
    const ModelState model{0.5, 1.0, 0.5};
    struct Case {
        double I;
        const char* message;
    };
    const Case cases[] = {
        {1.5, "Floating point division by zero"},
        {2.0, "Invalid floating point operation"},
    };
    for (const Case& c : cases) {
        try {
            VoltageAt(c.I, model);
            ADD_FAILURE() << "no error at I = " << c.I;
        } catch (const FloatError& error) {
            EXPECT_STREQ(error.what(), c.message) << "at I = " << c.I;
        }
    }
}

TEST(CellModel, ZeroSaturationCurrentIsADivisionByZero)
{
    const ModelState broken{0.78, 1.3, 0.0};
    EXPECT_THROW(
        {
            try {
                VoltageAt(0.5, broken);
            } catch (const FloatError& error) {
                EXPECT_STREQ(error.what(), "Floating point division by zero");
                throw;
            }
        },
        FloatError);
}

}  // namespace
