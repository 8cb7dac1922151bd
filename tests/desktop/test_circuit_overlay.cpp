// SPDX-License-Identifier: GPL-3.0-or-later
// The circuit picture over the plot: shown and hidden by its two handlers
// only, and never drawn into the plot.
#include <QPushButton>
#include <QRadioButton>

#include "MyGraph.h"
#include "plot_view.h"
#include "circuit_overlay.h"
#include "radio_group.h"
#include "track_bar.h"
#include "window_fixture.h"

namespace {

// The overlay's rectangle in the plot's own pixels.
const QRect covered(220, 10, 200, 150);

class CircuitOverlay : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        showActive();
    }
    // What the screen shows of the plot panel.
    QImage screenOfPlot()
    {
        return form->Panel_Graph->grab(QRect(10, 10, 431, 371)).toImage().convertToFormat(
            QImage::Format_RGB32);
    }
    TImagePlan* plan() { return form->Image_Plan; }
};

TEST_F(CircuitOverlay, IsHiddenAtStartAndLiesAboveThePlotAtItsPlace)
{
    EXPECT_TRUE(plan()->isHidden());
    EXPECT_EQ(plan()->geometry(), QRect(230, 20, 200, 150));
    EXPECT_EQ(plan()->geometry().translated(-10, -10), covered);
    const QObjectList& children = form->Panel_Graph->children();
    EXPECT_GT(children.indexOf(plan()), children.indexOf(form->MyGraph_Graph));
    EXPECT_EQ(screenOfPlot(), form->MyGraph_Graph->picture());
}

TEST_F(CircuitOverlay, TheButtonTogglesAndADoubleClickShowsAndHides)
{
    form->BitBtn_Schaltplan->click();
    EXPECT_TRUE(plan()->isVisible());
    // Shown, the screen has the circuit picture at the upper right of the plot.
    EXPECT_EQ(screenOfPlot().copy(covered), plan()->picture().convertToFormat(QImage::Format_RGB32));
    form->BitBtn_Schaltplan->click();
    EXPECT_TRUE(plan()->isHidden());

    QTest::mouseDClick(form->BitBtn_Schaltplan, Qt::LeftButton);
    EXPECT_TRUE(plan()->isHidden());
}

TEST_F(CircuitOverlay, AClickOnThePictureHidesItAndTheNextReachesOnlyThePlot)
{
    form->BitBtn_Schaltplan->click();
    const QImage plot = form->MyGraph_Graph->picture();
    QTest::mouseClick(plan(), Qt::LeftButton, {}, QPoint(100, 75));
    EXPECT_TRUE(plan()->isHidden());
    QTest::mouseClick(form->MyGraph_Graph, Qt::LeftButton, {}, QPoint(320, 85));
    EXPECT_TRUE(plan()->isHidden());
    EXPECT_EQ(form->MyGraph_Graph->picture(), plot);
}

TEST_F(CircuitOverlay, LevelsSliderAndNewDiagramLeaveItAsItIs)
{
    for (bool shown : {true, false}) {
        plan()->setVisible(shown);
        clickItem(form->RadioGroup_Beleuchtung->item(3));
        QTest::keyClick(form->TrackBar_I, Qt::Key_End);
        form->BitBtn_Neu->click();
        clickItem(form->RadioGroup_Beleuchtung->item(0));
        EXPECT_EQ(plan()->isVisible(), shown);
    }
}

TEST_F(CircuitOverlay, CurvesDrawnBeneathItAppearWhenItIsHidden)
{
    form->BitBtn_Schaltplan->click();
    for (int p = 1; p <= 100; ++p)
        QTest::keyClick(form->TrackBar_I, Qt::Key_Right);
    // While shown, the screen keeps the circuit over the curves.
    EXPECT_EQ(screenOfPlot().copy(covered), plan()->picture().convertToFormat(QImage::Format_RGB32));

    form->BitBtn_Schaltplan->click();
    const QImage plot = form->MyGraph_Graph->picture();
    EXPECT_EQ(screenOfPlot(), plot);

    // Under the rectangle: the knee of the characteristic and the power maximum
    // of about 0.82 W near 1.23 A; and no trace of the circuit.
    const QImage beneath = plot.copy(covered);
    int navyPixels = 0, maroonPixels = 0;
    for (int y = 0; y < beneath.height(); ++y)
        for (int x = 0; x < beneath.width(); ++x) {
            const QColor c = beneath.pixelColor(x, y);
            navyPixels += c == QColor(0, 0, 128);
            maroonPixels += c == QColor(128, 0, 0);
            EXPECT_NE(c, QColor(0, 0, 0)) << "black at " << x + 220 << "," << y + 10;
        }
    EXPECT_GT(navyPixels, 50);
    EXPECT_GT(maroonPixels, 50);
    core::TMyGraph* graph = &form->MyGraph_Graph->graph();
    const QPoint maximum(graph->xToPixel(1.23), graph->yToPixel(0.816));
    ASSERT_TRUE(covered.contains(maximum));
    bool maroonAtMaximum = false;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            maroonAtMaximum |= plot.pixelColor(maximum + QPoint(dx, dy)) == QColor(128, 0, 0);
    EXPECT_TRUE(maroonAtMaximum);
}

}  // namespace
