// SPDX-License-Identifier: GPL-3.0-or-later
// The load sweep driven through the real window: slider keys and level
// clicks in, display texts and plot pixels out.
#include <QApplication>
#include <QPushButton>
#include <QRadioButton>

#include "MyGraph.h"
#include "raster_image.h"
#include "plot_view.h"
#include "cell_model.h"
#include "error_report.h"
#include "expected_displays.h"
#include "labeled_edit.h"
#include "level_sweeps.h"
#include "number_text.h"
#include "plot_range_faults.h"
#include "radio_group.h"
#include "track_bar.h"
#include "window_fixture.h"

namespace {

const QColor white(255, 255, 255), black(0, 0, 0), navy(0, 0, 128), olive(128, 128, 0),
    maroon(128, 0, 0);

using Expected = ExpectedDisplays;

// The displays for a slider position, worked out from the model alone.
Expected expectedTexts(int position, const sim::ModelState& model)
{
    return expectedDisplays(position, model, ",");
}

class SweepWindow : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        showActive();
    }
    QColor pixel(double x, double y)
    {
        core::TMyGraph* graph = &form->MyGraph_Graph->graph();
        return colourAt(graph->Picture(), graph->xToPixel(x), graph->yToPixel(y));
    }
    // A slanted line passes the mapped point within one column either side,
    // depending on how the line's pixels are chosen.
    QList<QColor> around(double x, double y)
    {
        core::TMyGraph* graph = &form->MyGraph_Graph->graph();
        const int column = graph->xToPixel(x);
        const int row = graph->yToPixel(y);
        QList<QColor> colours;
        for (int dx = -1; dx <= 1; ++dx)
            colours << colourAt(graph->Picture(), column + dx, row);
        return colours;
    }
    bool lineNear(double x, double y, const QColor& colour) { return around(x, y).contains(colour); }
    bool blankNear(double x, double y) { return around(x, y).count(white) == 3; }
    void expectDisplays(const Expected& e, int position)
    {
        EXPECT_EQ(form->LabeledEdit_R->text(), e.R) << "position " << position;
        EXPECT_EQ(form->LabeledEdit_U->text(), e.U) << "position " << position;
        EXPECT_EQ(form->LabeledEdit_I->text(), e.I) << "position " << position;
        EXPECT_EQ(form->LabeledEdit_P->text(), e.P) << "position " << position;
    }
};

class SweepEachLevel : public SweepWindow, public ::testing::WithParamInterface<LevelSweep> {};

TEST_P(SweepEachLevel, ArrowKeysUpAndBackShowTheModelsNumbersAndOneMpp)
{
    const LevelSweep& row = GetParam();
    if (row.level != 1)
        clickItem(form->RadioGroup_Beleuchtung->item(row.level - 1));
    form->TrackBar_I->setFocus();
    const sim::ModelState model = form->simulationForTesting().model();

    QStringList mppTexts;
    QObject::connect(form->LabeledEdit_MPP, &QLineEdit::textChanged,
                     [&](const QString& t) { mppTexts << t; });
    int mppChangedAt = -1;
    for (int p = 1; p <= 100; ++p) {
        const int before = mppTexts.size();
        QTest::keyClick(form->TrackBar_I, Qt::Key_Right);
        ASSERT_EQ(form->TrackBar_I->Position(), p);
        expectDisplays(expectedTexts(p, model), p);
        if (mppTexts.size() != before)
            mppChangedAt = p;
        if (p >= row.firstClamped) {
            EXPECT_EQ(form->simulationForTesting().sweep().LastI, model.Ik) << p;
            EXPECT_EQ(form->LabeledEdit_U->text(), "0");
            EXPECT_EQ(form->LabeledEdit_R->text(), "0");
        } else {
            EXPECT_LT(form->simulationForTesting().sweep().LastI, model.Ik) << p;
        }
    }
    for (int p = 99; p >= 0; --p) {
        QTest::keyClick(form->TrackBar_I, Qt::Key_Left);
        expectDisplays(expectedTexts(p, model), p);
    }
    ASSERT_EQ(mppTexts.size(), 1);
    EXPECT_EQ(mppTexts[0], row.mppText);
    EXPECT_EQ(mppChangedAt, row.mppPosition + 1);
}

INSTANTIATE_TEST_SUITE_P(AllLevels, SweepEachLevel, ::testing::ValuesIn(levelSweeps),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST_F(SweepWindow, JumpTo40ThenTo100DrawsAndErasesWhereThePlotMapsThePoints)
{
    form->TrackBar_I->setPosition(40);
    EXPECT_EQ(form->LabeledEdit_U->text(), "0,76");
    EXPECT_EQ(form->LabeledEdit_I->text(), "0,6");
    EXPECT_EQ(form->LabeledEdit_P->text(), "0,45");
    EXPECT_EQ(form->LabeledEdit_R->text(), "1,26");
    EXPECT_EQ(form->LabeledEdit_MPP->text(), "0");
    const double U40 = form->simulationForTesting().sweep().LastU;
    const double P40 = form->simulationForTesting().sweep().LastP;
    // The characteristic segment lies over the load line (same ends).
    EXPECT_EQ(pixel(0.6, U40 * 1.0), white);  // the end pixel is never coloured
    EXPECT_TRUE(lineNear(0.3, U40 / 2, navy));
    EXPECT_TRUE(lineNear(0.3, P40 / 2, maroon));

    form->TrackBar_I->setPosition(100);
    EXPECT_EQ(form->LabeledEdit_U->text(), "0");
    EXPECT_EQ(form->LabeledEdit_I->text(), "1,3");
    EXPECT_EQ(form->LabeledEdit_P->text(), "0");
    EXPECT_EQ(form->LabeledEdit_R->text(), "0");
    EXPECT_EQ(form->LabeledEdit_MPP->text(), "0,45");
    // The old load line is drawn over in white; the new one lies on the
    // current axis in olive, and both new segments start at the old point.
    EXPECT_TRUE(blankNear(0.3, U40 / 2));
    EXPECT_EQ(pixel(0.65, 0), olive);
    core::TMyGraph* graph = &form->MyGraph_Graph->graph();
    EXPECT_EQ(colourAt(graph->Picture(), graph->xToPixel(0.6), graph->yToPixel(U40)), navy);
    EXPECT_EQ(colourAt(graph->Picture(), graph->xToPixel(0.6), graph->yToPixel(P40)), maroon);
    EXPECT_TRUE(lineNear(0.95, U40 / 2, navy));
}

TEST_F(SweepWindow, LeavingTheClampRedrawsTheCurrentAxisInBlack)
{
    form->TrackBar_I->setPosition(100);
    // Straight from the origin: load line and power segment both lie on the axis.
    EXPECT_EQ(pixel(0.65, 0), maroon);
    form->TrackBar_I->setPosition(50);
    EXPECT_EQ(pixel(0.65, 0), black);
    EXPECT_EQ(pixel(1.0, 0), black);
}

TEST_F(SweepWindow, StepsAtZeroDrawUpTheVoltageAxisAndTheNextStepBlackensIt)
{
    // Home at 0 reports twice (key down, key up): the first report runs the
    // characteristic up the axis, the second draws the load line over it.
    QTest::keyClick(form->TrackBar_I, Qt::Key_Home);
    EXPECT_EQ(form->LabeledEdit_R->text(), "unendlich");
    EXPECT_EQ(form->simulationForTesting().sweep().LastU, 0.78);
    EXPECT_EQ(pixel(0, 0.4), olive);
    form->TrackBar_I->setPosition(10);
    EXPECT_EQ(pixel(0, 0.4), black);
}

TEST_F(SweepWindow, IDisplayAtOddPositions)
{
    const struct {
        int position;
        const char* text;
    } cases[] = {{25, "0,37"}, {57, "0,85"}, {75, "1,12"}, {81, "1,22"}};
    for (const auto& c : cases) {
        form->TrackBar_I->setPosition(c.position);
        EXPECT_EQ(form->LabeledEdit_I->text(), c.text) << c.position;
    }
}

TEST_F(SweepWindow, LevelChangeAt40RunsOneNestedStepBeforeTheLevelTexts)
{
    form->TrackBar_I->setPosition(40);
    const double U40 = form->simulationForTesting().sweep().LastU;
    QStringList writes;
    const auto record = [&](QLineEdit* edit, const char* name) {
        QObject::connect(edit, &QLineEdit::textChanged,
                         [&writes, name](const QString& t) { writes << QString("%1 %2").arg(name, t); });
    };
    record(form->LabeledEdit_R, "R");
    record(form->LabeledEdit_U, "U");
    record(form->LabeledEdit_I, "I");
    record(form->LabeledEdit_P, "P");
    record(form->LabeledEdit_UL, "UL");
    record(form->LabeledEdit_Ik, "Ik");
    record(form->LabeledEdit_MPP, "MPP");

    clickItem(form->RadioGroup_Beleuchtung->item(1));

    EXPECT_EQ(form->TrackBar_I->Position(), 0);
    // One step's texts, then the level's. MPP already read "0"; an unchanged
    // text is no change.
    EXPECT_EQ(writes, QStringList({"R unendlich", "U 0,75", "I 0", "P 0", "UL 0,75", "Ik 1,2"}));
    EXPECT_EQ(form->LabeledEdit_MPP->text(), "0");
    const sim::SweepState state = form->simulationForTesting().sweep();
    EXPECT_EQ(state.LastI, 0.0);
    EXPECT_EQ(state.LastU, 0.75);
    EXPECT_EQ(state.LastP, 0.0);
    EXPECT_EQ(pixel(0, 0.6), navy);      // up the voltage axis to 0.75
    EXPECT_TRUE(lineNear(0.3, U40 / 2, navy));  // the level-1 load line was not erased
}

TEST_F(SweepWindow, LevelChangeAtZeroRunsNoStep)
{
    form->TrackBar_I->setPosition(30);
    form->TrackBar_I->setPosition(0);
    const QString shownU = form->LabeledEdit_U->text();
    const QImage picture = form->MyGraph_Graph->picture();
    clickItem(form->RadioGroup_Beleuchtung->item(2));
    // A step would show level 3's voltage and draw its load line on the axis.
    EXPECT_EQ(form->LabeledEdit_U->text(), shownU);
    EXPECT_EQ(form->MyGraph_Graph->picture(), picture);
    // The next step's characteristic starts at the origin (LastU is 0 again).
    form->TrackBar_I->setPosition(20);
    EXPECT_TRUE(lineNear(0.15, form->simulationForTesting().sweep().LastU / 2, navy));
}

TEST_F(SweepWindow, RepeatedReportsAtOnePositionChangeNothing)
{
    form->TrackBar_I->setPosition(33);
    emit form->TrackBar_I->changed();  // draws the load line over the characteristic
    const QImage picture = form->MyGraph_Graph->picture();
    const QString texts = form->LabeledEdit_R->text() + form->LabeledEdit_U->text() +
                          form->LabeledEdit_I->text() + form->LabeledEdit_P->text();
    for (int i = 0; i < 5; ++i)
        emit form->TrackBar_I->changed();
    EXPECT_EQ(form->MyGraph_Graph->picture(), picture);
    EXPECT_EQ(form->LabeledEdit_R->text() + form->LabeledEdit_U->text() +
                  form->LabeledEdit_I->text() + form->LabeledEdit_P->text(),
              texts);
}

TEST_F(SweepWindow, NewDiagramKeepsTheSweepAndContinuesFromTheLastPoint)
{
    form->TrackBar_I->setPosition(40);
    const double U40 = form->simulationForTesting().sweep().LastU;
    form->BitBtn_Neu->click();
    EXPECT_TRUE(blankNear(0.3, U40 / 2));
    form->TrackBar_I->setPosition(60);
    EXPECT_EQ(form->simulationForTesting().sweep().LastI, 0.9);
    // The characteristic continues from (0.6, U40), not from the origin.
    core::TMyGraph* graph = &form->MyGraph_Graph->graph();
    EXPECT_EQ(colourAt(graph->Picture(), graph->xToPixel(0.6), graph->yToPixel(U40)), navy);
    EXPECT_TRUE(blankNear(0.2, 0.1));
}

TEST_F(SweepWindow, ASeparatorChangeLeavesTheStepsWorking)
{
    form->TrackBar_I->setPosition(40);
    form->TrackBar_I->setPosition(100);
    ASSERT_EQ(form->LabeledEdit_MPP->text(), "0,45");
    useLocale(englishLocale());
    QEvent localeChange(QEvent::LocaleChange);
    QCoreApplication::sendEvent(form.get(), &localeChange);

    form->TrackBar_I->setPosition(55);  // power rises
    EXPECT_EQ(form->LabeledEdit_I->text(), "0.82");
    form->TrackBar_I->setPosition(100);  // power falls from about 0.61 W
    EXPECT_EQ(form->LabeledEdit_U->text(), "0");
    EXPECT_EQ(form->LabeledEdit_I->text(), "1.3");
    EXPECT_EQ(form->LabeledEdit_R->text(), "0");
    EXPECT_EQ(form->LabeledEdit_MPP->text(), "0.61");
    EXPECT_EQ(form->LabeledEdit_UL->text(), "0,78");  // written before, keeps its comma
}

// The system reports a change of its regional settings to the application
// object, which passes it on to the window: the window reads the separator,
// and the texts written from then on use it.
TEST_F(SweepWindow, ALocaleChangeSentToTheApplicationReachesTheWindow)
{
    form->TrackBar_I->setPosition(40);
    QLocale::setDefault(englishLocale());
    ASSERT_EQ(DecimalSeparator::current(), ",");  // not read again yet
    QEvent localeChange(QEvent::LocaleChange);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &localeChange);
    EXPECT_EQ(DecimalSeparator::current(), ".");
    form->TrackBar_I->setPosition(55);
    EXPECT_EQ(form->LabeledEdit_I->text(), "0.82");
}

TEST_F(SweepWindow, AFailureInsideTheStepShowsMinusOneAndKeepsTheState)
{
    form->TrackBar_I->setPosition(40);
    const sim::SweepState before = form->simulationForTesting().sweep();
    sim::ModelState broken = form->simulationForTesting().model();
    broken.IS = 0;  // the model's division now fails
    form->simulationForTesting().setModelForTesting(broken);
    QTest::keyClick(form->TrackBar_I, Qt::Key_Right);
    EXPECT_EQ(form->LabeledEdit_U->text(), "-1");
    EXPECT_EQ(form->LabeledEdit_I->text(), "-1");
    EXPECT_EQ(form->LabeledEdit_P->text(), "-1");
    EXPECT_EQ(form->LabeledEdit_R->text(), "1");
    EXPECT_EQ(form->simulationForTesting().sweep().LastI, before.LastI);
    EXPECT_EQ(form->simulationForTesting().sweep().LastU, before.LastU);
    EXPECT_TRUE(form->isVisible());
}

// A floating-point error of each kind, raised inside the sweep step's guarded
// part by the program's own arithmetic with a broken model or plot range.
struct GuardedFloatError {
    const char* name;
    sim::FloatErrorKind kind;
    void (*arm)(TForm_Main&);
    void (*probe)(TForm_Main&);  // the failing computation on its own
    void (*disarm)(TForm_Main&, const sim::ModelState& healthy);
};

void PrintTo(const GuardedFloatError& error, std::ostream* out) { *out << error.name; }

constexpr double currentAt84 = 1.26;

void withSaturationCurrent(TForm_Main& form, double IS)
{
    sim::ModelState model = form.simulationForTesting().model();
    model.IS = IS;
    form.simulationForTesting().setModelForTesting(model);
}

void restoreModel(TForm_Main& form, const sim::ModelState& healthy)
{
    form.simulationForTesting().setModelForTesting(healthy);
}

// A plot range so narrow that mapping a current above 1.2 A leaves the double
// range; the new diagram itself still fits.
void withNarrowPlot(TForm_Main& form)
{
    narrowPlotRange(form, 411 / 1.5e308);
    form.BitBtn_Neu->click();
}

void restorePlot(TForm_Main& form, const sim::ModelState&)
{
    restorePlotRange(form);
    form.BitBtn_Neu->click();
}

void voltageAt84(TForm_Main& form)
{
    sim::VoltageAt(currentAt84, form.simulationForTesting().model());
}

void columnAt84(TForm_Main& form)
{
    form.MyGraph_Graph->graph().xToPixel(currentAt84);
}

const GuardedFloatError guardedFloatErrors[] = {
    {"InvalidOperationInTheLogarithm", sim::FloatErrorKind::InvalidOperation,
     [](TForm_Main& f) { withSaturationCurrent(f, -1e-9); }, voltageAt84, restoreModel},
    {"DivisionByZeroInTheModel", sim::FloatErrorKind::DivisionByZero,
     [](TForm_Main& f) { withSaturationCurrent(f, 0); }, voltageAt84, restoreModel},
    {"OverflowInThePlotMapping", sim::FloatErrorKind::Overflow, withNarrowPlot, columnAt84, restorePlot},
};

class FloatErrorInTheStep : public SweepWindow, public ::testing::WithParamInterface<GuardedFloatError> {
protected:
    void SetUp() override
    {
        setErrorPresenterForTesting([this](const QString&, const QString& text) { reports << text; });
        SweepWindow::SetUp();
    }
    void TearDown() override
    {
        SweepWindow::TearDown();
        setErrorPresenterForTesting({});
    }
    QStringList reports;
};

TEST_P(FloatErrorInTheStep, ShowsMinusOneKeepsTheStateAndReportsNothing)
{
    form->TrackBar_I->setPosition(40);
    form->TrackBar_I->setPosition(100);
    ASSERT_EQ(form->LabeledEdit_MPP->text(), "0,45");
    form->TrackBar_I->setPosition(82);  // the power rises to about 0.816 W
    const sim::ModelState healthy = form->simulationForTesting().model();
    const sim::SweepState before = form->simulationForTesting().sweep();
    const sim::Extended mppBefore = form->simulationForTesting().mppValue();

    GetParam().arm(*form);
    try {
        GetParam().probe(*form);
        FAIL() << "the broken state raises no error";
    } catch (const sim::FloatError& error) {
        ASSERT_EQ(error.kind(), GetParam().kind) << error.what();
    }
    form->TrackBar_I->setFocus();
    QTest::keyClick(form->TrackBar_I, Qt::Key_PageUp);  // to 84: the power would fall
    EXPECT_EQ(form->LabeledEdit_U->text(), "-1");
    EXPECT_EQ(form->LabeledEdit_I->text(), "-1");
    EXPECT_EQ(form->LabeledEdit_P->text(), "-1");
    EXPECT_EQ(form->LabeledEdit_R->text(), "1");
    EXPECT_EQ(form->LabeledEdit_MPP->text(), "0,45");
    const sim::SweepState after = form->simulationForTesting().sweep();
    EXPECT_EQ(after.LastI, before.LastI);
    EXPECT_EQ(after.LastU, before.LastU);
    EXPECT_EQ(after.LastP, before.LastP);
    EXPECT_EQ(form->simulationForTesting().mppValue(), mppBefore);
    EXPECT_TRUE(reports.isEmpty()) << reports.join(" | ").toStdString();

    // Mended, the next step goes on from the kept point at 82: the power falls.
    GetParam().disarm(*form, healthy);
    QTest::keyClick(form->TrackBar_I, Qt::Key_Right);
    expectDisplays(expectedTexts(85, healthy), 85);
    EXPECT_EQ(form->LabeledEdit_MPP->text(), "0,82");
    EXPECT_TRUE(reports.isEmpty()) << reports.join(" | ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(EachKind, FloatErrorInTheStep, ::testing::ValuesIn(guardedFloatErrors),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SweepWindow, ZeroCurrentOnlyAtPositionZero)
{
    for (int p : {0, 1, 2, 50, 100}) {
        form->TrackBar_I->setPosition(p);
        emit form->TrackBar_I->changed();
        EXPECT_EQ(form->LabeledEdit_R->text() == "unendlich", p == 0) << p;
    }
}

}  // namespace
