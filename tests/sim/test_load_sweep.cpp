// SPDX-License-Identifier: GPL-3.0-or-later
// The sweep step: operating points, the lines it draws and the texts it shows.
#include <cfloat>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "level_sweeps.h"
#include "load_sweep.h"

using namespace sim;

namespace {

const std::string comma = ",";
const std::string point = ".";

struct Line {
    Pen pen;
    double x1, y1, x2, y2;
};

// Records every line with the pen it was drawn with; can be told to fail
// on the n-th line to stand in for a drawing failure: with an exception of its
// own, or with a floating-point error that a computation raises.
class RecordingCanvas : public CurveCanvas {
public:
    void setPen(Pen p) override { pen = p; }
    void DrawLine(double x1, double y1, double x2, double y2) override
    {
        if (failOnLine >= 0 && static_cast<int>(lines.size()) == failOnLine) {
            if (floatFault)
                checkedFloat(floatFault);
            throw std::runtime_error("drawing failed");
        }
        lines.push_back({pen, x1, y1, x2, y2});
    }
    Pen pen = Pen::EraseOnAxis;  // a new plot canvas draws in the axes' colour
    std::vector<Line> lines;
    int failOnLine = -1;
    double (*floatFault)() = nullptr;
};

CellSimulation startedSimulation()
{
    CellSimulation simulation;
    simulation.startLevelOne();
    simulation.ShowLevelValues(comma);
    return simulation;
}

void expectLine(const Line& line, Pen pen, double x1, double y1, double x2, double y2)
{
    EXPECT_EQ(line.pen, pen);
    EXPECT_EQ(line.x1, x1);
    EXPECT_EQ(line.y1, y1);
    EXPECT_EQ(line.x2, x2);
    EXPECT_EQ(line.y2, y2);
}

// A failed step shows U -1, I -1, P -1, R 1, writes no MPP and keeps the state.
void expectFailedStep(const StepTexts& texts, const CellSimulation& simulation, const SweepState& before)
{
    EXPECT_EQ(texts.U, "-1");
    EXPECT_EQ(texts.I, "-1");
    EXPECT_EQ(texts.P, "-1");
    EXPECT_EQ(texts.R, "1");
    EXPECT_FALSE(texts.MPP.has_value());
    EXPECT_EQ(simulation.sweep().LastI, before.LastI);
    EXPECT_EQ(simulation.sweep().LastU, before.LastU);
    EXPECT_EQ(simulation.sweep().LastP, before.LastP);
}

TEST(RequestedCurrent, IsTheDoubleNearestPTimes0015ForEveryPosition)
{
    for (int p = 0; p <= 100; ++p) {
        const double nearest = static_cast<double>(p * 3.0L / 200.0L);
        EXPECT_EQ(requestedCurrent(p), nearest) << "position " << p;
    }
}

TEST(LoadSweep, JumpFrom0To40ThenTo100AtLevelOne)
{
    CellSimulation simulation = startedSimulation();
    RecordingCanvas canvas;

    StepTexts texts = simulation.step(40, canvas, comma);
    const double I = 0.6;
    const double U = simulation.sweep().LastU;
    const double P = simulation.sweep().LastP;
    EXPECT_EQ(simulation.sweep().LastI, I);
    EXPECT_NEAR(U, 0.755, 0.0005);
    EXPECT_NEAR(P, 0.453, 0.0005);
    EXPECT_EQ(texts.U, "0,76");
    EXPECT_EQ(texts.I, "0,6");
    EXPECT_EQ(texts.P, "0,45");
    EXPECT_EQ(texts.R, "1,26");
    EXPECT_FALSE(texts.MPP.has_value());
    ASSERT_EQ(canvas.lines.size(), 4u);
    expectLine(canvas.lines[0], Pen::LoadLine, 0, 0, I, U);
    expectLine(canvas.lines[1], Pen::EraseOnAxis, 0, 0, 0, 0);  // zero-length erase
    expectLine(canvas.lines[2], Pen::Characteristic, 0, 0, I, U);
    expectLine(canvas.lines[3], Pen::PowerCurve, 0, 0, I, P);

    canvas.lines.clear();
    texts = simulation.step(100, canvas, comma);
    EXPECT_EQ(texts.U, "0");
    EXPECT_EQ(texts.I, "1,3");
    EXPECT_EQ(texts.P, "0");
    EXPECT_EQ(texts.R, "0");
    ASSERT_TRUE(texts.MPP.has_value());
    EXPECT_EQ(*texts.MPP, "0,45");
    ASSERT_EQ(canvas.lines.size(), 4u);
    expectLine(canvas.lines[0], Pen::LoadLine, 0, 0, 1.3, 0);
    expectLine(canvas.lines[1], Pen::EraseOnPaper, 0, 0, I, U);
    expectLine(canvas.lines[2], Pen::Characteristic, I, U, 1.3, 0);
    expectLine(canvas.lines[3], Pen::PowerCurve, I, P, 1.3, 0);
}

class SweepPerLevel : public ::testing::TestWithParam<LevelSweep> {};

TEST_P(SweepPerLevel, OnePositionAtATimeUpAndBack)
{
    const LevelSweep& expected = GetParam();
    CellSimulation simulation = startedSimulation();
    simulation.selectLevel(expected.level - 1);
    simulation.ShowLevelValues(comma);
    const double Ik = simulation.model().Ik;
    RecordingCanvas canvas;

    // The display changes when the rule writes a text other than the one shown.
    std::string shown = "0";
    int mppChanges = 0;
    const auto track = [&](const StepTexts& texts, int p) {
        if (texts.MPP && *texts.MPP != shown) {
            ++mppChanges;
            shown = *texts.MPP;
            EXPECT_EQ(p, expected.mppPosition + 1) << "level " << expected.level;
            EXPECT_EQ(shown, expected.mppText);
        }
    };
    for (int p = 0; p <= 100; ++p) {
        const StepTexts texts = simulation.step(p, canvas, comma);
        track(texts, p);
        const bool clamped = p >= expected.firstClamped;
        EXPECT_EQ(simulation.sweep().LastI == Ik, clamped) << "position " << p;
        if (clamped) {
            EXPECT_EQ(simulation.sweep().LastU, 0.0);
            EXPECT_EQ(texts.U, "0");
            EXPECT_EQ(texts.R, "0");
        }
        EXPECT_EQ(texts.R == "unendlich", p == 0);
    }
    for (int p = 100; p >= 0; --p)
        track(simulation.step(p, canvas, comma), p);
    EXPECT_EQ(mppChanges, 1);
    EXPECT_EQ(shown, expected.mppText);
}

INSTANTIATE_TEST_SUITE_P(AllLevels, SweepPerLevel, ::testing::ValuesIn(levelSweeps),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST(LoadSweep, LeavingTheClampErasesTheCurrentAxisInBlack)
{
    CellSimulation simulation = startedSimulation();
    simulation.selectLevel(2);  // level "3": position 60 gives exactly Ik = 0.9
    RecordingCanvas canvas;
    simulation.step(60, canvas, comma);
    EXPECT_EQ(simulation.sweep().LastI, 0.9);
    canvas.lines.clear();
    simulation.step(59, canvas, comma);
    expectLine(canvas.lines[1], Pen::EraseOnAxis, 0, 0, 0.9, 0);
}

TEST(LoadSweep, ITextsAtOddPositionsRoundHalvesTowardsZero)
{
    const struct {
        int position;
        const char* text;
    } cases[] = {{25, "0,37"}, {57, "0,85"}, {75, "1,12"}, {81, "1,22"}};
    for (const auto& c : cases) {
        CellSimulation simulation = startedSimulation();
        RecordingCanvas canvas;
        EXPECT_EQ(simulation.step(c.position, canvas, comma).I, c.text) << c.position;
    }
}

TEST(LoadSweep, RepeatedNotificationsChangeNothingAndEraseNothing)
{
    CellSimulation simulation = startedSimulation();
    RecordingCanvas canvas;
    const StepTexts first = simulation.step(30, canvas, comma);
    const SweepState state = simulation.sweep();
    canvas.lines.clear();
    const StepTexts again = simulation.step(30, canvas, comma);
    EXPECT_EQ(again.U, first.U);
    EXPECT_EQ(again.I, first.I);
    EXPECT_EQ(again.P, first.P);
    EXPECT_EQ(again.R, first.R);
    EXPECT_FALSE(again.MPP.has_value());
    EXPECT_EQ(simulation.sweep().LastP, state.LastP);
    ASSERT_EQ(canvas.lines.size(), 3u);  // load line, characteristic, power
    EXPECT_EQ(canvas.lines[0].pen, Pen::LoadLine);
    EXPECT_EQ(canvas.lines[1].pen, Pen::Characteristic);
    EXPECT_EQ(canvas.lines[2].pen, Pen::PowerCurve);
}

TEST(LoadSweep, LevelChangeZeroesTheSweepAndStepAtZeroRunsUpTheVoltageAxis)
{
    CellSimulation simulation = startedSimulation();
    RecordingCanvas canvas;
    simulation.step(40, canvas, comma);
    simulation.selectLevel(1);
    EXPECT_EQ(simulation.sweep().LastI, 0.0);
    EXPECT_EQ(simulation.sweep().LastU, 0.0);
    EXPECT_EQ(simulation.sweep().LastP, 0.0);
    canvas.lines.clear();
    const StepTexts texts = simulation.step(0, canvas, comma);
    EXPECT_EQ(texts.R, "unendlich");
    EXPECT_EQ(texts.U, "0,75");
    EXPECT_EQ(texts.I, "0");
    EXPECT_EQ(texts.P, "0");
    ASSERT_EQ(canvas.lines.size(), 3u);  // nothing drawn over: LastI = I = 0
    expectLine(canvas.lines[0], Pen::LoadLine, 0, 0, 0, 0.75);
    expectLine(canvas.lines[1], Pen::Characteristic, 0, 0, 0, 0.75);
    expectLine(canvas.lines[2], Pen::PowerCurve, 0, 0, 0, 0);
    const LevelTexts level = simulation.ShowLevelValues(comma);
    EXPECT_EQ(level.UL, "0,75");
    EXPECT_EQ(level.Ik, "1,2");
    EXPECT_EQ(level.MPP, "0");
}

TEST(LoadSweep, LevelTextsOfAllSixLevels)
{
    const struct {
        const char* UL;
        const char* Ik;
    } expected[] = {{"0,78", "1,3"}, {"0,75", "1,2"}, {"0,7", "0,9"},
                    {"0,65", "0,79"}, {"0,5", "0,3"}, {"0,4", "0,1"}};
    CellSimulation simulation;
    for (int index = 0; index < 6; ++index) {
        simulation.selectLevel(index);
        const LevelTexts texts = simulation.ShowLevelValues(comma);
        EXPECT_EQ(texts.UL, expected[index].UL);
        EXPECT_EQ(texts.Ik, expected[index].Ik);
        EXPECT_EQ(texts.MPP, "0");
    }
    EXPECT_EQ(simulation.ShowLevelValues(point).UL, "0.4");
}

TEST(LoadSweep, IndexOutsideTheTableKeepsTheLevelButStillResets)
{
    CellSimulation simulation = startedSimulation();
    RecordingCanvas canvas;
    simulation.step(40, canvas, comma);
    const ModelState before = simulation.model();
    simulation.selectLevel(-1);
    EXPECT_EQ(simulation.model().UL, before.UL);
    EXPECT_EQ(simulation.model().Ik, before.Ik);
    EXPECT_EQ(simulation.model().IS, before.IS);
    EXPECT_EQ(simulation.sweep().LastI, 0.0);
}

TEST(LoadSweep, AFailureWhileDrawingKeepsTheStateAndShowsMinusOne)
{
    CellSimulation simulation = startedSimulation();
    RecordingCanvas canvas;
    simulation.step(40, canvas, comma);
    const SweepState before = simulation.sweep();
    canvas.lines.clear();
    canvas.failOnLine = 2;  // the characteristic segment
    const StepTexts texts = simulation.step(60, canvas, comma);
    EXPECT_EQ(canvas.lines.size(), 2u);  // what was drawn before the failure stays
    expectFailedStep(texts, simulation, before);
    canvas.failOnLine = -1;
    EXPECT_EQ(simulation.step(40, canvas, comma).U, "0,76");  // continues from the kept state
}

TEST(LoadSweep, AFloatErrorInTheModelIsCaughtInsideTheStep)
{
    CellSimulation simulation = startedSimulation();
    simulation.setModelForTesting({0.78, 1.3, 0.0});  // IS = 0: division by zero
    RecordingCanvas canvas;
    const StepTexts texts = simulation.step(10, canvas, comma);
    EXPECT_TRUE(canvas.lines.empty());
    EXPECT_EQ(texts.U, "-1");
    EXPECT_EQ(texts.R, "1");
    EXPECT_EQ(simulation.sweep().LastI, 0.0);
}

// Arithmetic that raises one floating-point error through the flags.
struct FloatFault {
    const char* name;
    FloatErrorKind kind;
    double (*compute)();
};

void PrintTo(const FloatFault& fault, std::ostream* out) { *out << fault.name; }

const FloatFault floatFaults[] = {
    {"InvalidOperation", FloatErrorKind::InvalidOperation,
     [] {
         const Extended zero = sim::opaque(Extended(0));
         return static_cast<double>(zero / zero);
     }},
    {"DivisionByZero", FloatErrorKind::DivisionByZero,
     [] {
         const Extended zero = sim::opaque(Extended(0));
         return static_cast<double>(1 / zero);
     }},
    {"Overflow", FloatErrorKind::Overflow,
     [] {
         const Extended largest = sim::opaque(Extended(DBL_MAX));
         return static_cast<double>(largest * 2);
     }},
};

class FloatErrorInsideTheStep : public ::testing::TestWithParam<FloatFault> {};

TEST_P(FloatErrorInsideTheStep, ShowsMinusOneAndKeepsTheStateAndTheMppValue)
{
    const FloatFault& fault = GetParam();
    try {
        checkedFloat(fault.compute);
        FAIL() << "the computation raised no error";
    } catch (const FloatError& error) {
        ASSERT_EQ(error.kind(), fault.kind);
    }

    CellSimulation simulation = startedSimulation();
    RecordingCanvas canvas;
    simulation.step(40, canvas, comma);
    ASSERT_EQ(*simulation.step(100, canvas, comma).MPP, "0,45");
    simulation.step(82, canvas, comma);  // the power rises to about 0.816 W
    const SweepState before = simulation.sweep();
    const Extended mppBefore = simulation.mppValue();

    // At 84 the power falls, so the MPP rule would run after the four lines.
    // Fail on the first line, and on the last one just before the rule.
    for (int line : {0, 3}) {
        SCOPED_TRACE(line);
        canvas.lines.clear();
        canvas.failOnLine = line;
        canvas.floatFault = fault.compute;
        const StepTexts texts = simulation.step(84, canvas, comma);
        EXPECT_EQ(canvas.lines.size(), static_cast<std::size_t>(line));
        expectFailedStep(texts, simulation, before);
        EXPECT_EQ(simulation.mppValue(), mppBefore);
    }

    // The next step continues from the kept point: the power falls from it.
    canvas.failOnLine = -1;
    canvas.lines.clear();
    const StepTexts texts = simulation.step(85, canvas, comma);
    EXPECT_EQ(canvas.lines.at(2).x1, before.LastI);
    ASSERT_TRUE(texts.MPP.has_value());
    EXPECT_EQ(*texts.MPP, "0,82");
    EXPECT_EQ(texts.I, "1,27");
}

INSTANTIATE_TEST_SUITE_P(EachKind, FloatErrorInsideTheStep, ::testing::ValuesIn(floatFaults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LoadSweep, ASeparatorChangeNeverMakesTheMppRuleFail)
{
    CellSimulation simulation = startedSimulation();
    RecordingCanvas canvas;
    simulation.step(40, canvas, comma);
    ASSERT_EQ(*simulation.step(100, canvas, comma).MPP, "0,45");
    // From here on the system uses a decimal point.
    StepTexts texts = simulation.step(30, canvas, point);  // power rises
    EXPECT_EQ(texts.I, "0.45");
    texts = simulation.step(100, canvas, point);  // power falls, below 0.45 shown
    EXPECT_EQ(texts.U, "0");
    EXPECT_EQ(texts.I, "1.3");
    EXPECT_FALSE(texts.MPP.has_value());
    simulation.step(55, canvas, point);
    texts = simulation.step(100, canvas, point);  // falls from about 0.61 W
    ASSERT_TRUE(texts.MPP.has_value());
    EXPECT_EQ(*texts.MPP, "0.61");
}

}  // namespace
