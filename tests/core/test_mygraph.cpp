// SPDX-License-Identifier: GPL-3.0-or-later
// TMyGraph: property writers, the world-to-pixel mapping, NewDiagram with its
// axes pixel for pixel, line drawing, error propagation and the part that a
// front end must repaint.
#include "MyGraph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "extended_float.h"
#include "raster_print.h"

namespace {

// Checks a plot control through its public interface: its range and axis properties, the mapping
// from world coordinates to pixels, the pictures it draws, the errors it throws and the repaints
// it requests. The picture tests build an expected raster pixel by pixel from small stroke helpers
// and compare it with what the control drew. Most values rest on one formula: the world range is
// spread over the control less a margin of ten pixels at either side, and a point outside that
// area maps to -1. The scales in that formula are set by NewDiagram, so a test calls it before it
// relies on the mapping, except where the state before the first call is itself under test.
const core::Rgb white = core::rgb(255, 255, 255);
const core::Rgb black = core::rgb(0, 0, 0);
constexpr double inf = std::numeric_limits<double>::infinity();

// Pixels outside the image are dropped, so an expected shape may run over the edge, as the
// arrowhead with its tip in row -1 does.
void putPixel(core::Raster& image, int x, int y, core::Rgb colour = black)
{
    if (x >= 0 && y >= 0 && x < image.width() && y < image.height())
        image.setPixel(x, y, colour);
}

// n pixels from (x, y) on, each step (dx, dy).
void stroke(core::Raster& image, int x, int y, int dx, int dy, int n, core::Rgb colour = black)
{
    // The start pixel counts as one of the n, so n = 5 from column 36 with dx = -1 ends at column
    // 32.
    for (int i = 0; i < n; ++i)
        putPixel(image, x + i * dx, y + i * dy, colour);
}

// The two strokes of an arrowhead: from the tip, five pixels each on a diagonal.
void arrow(core::Raster& image, core::PixelPoint tip, int dx1, int dy1, int dx2, int dy2)
{
    // Both strokes include the tip, so an arrowhead is nine different pixels, not ten.
    stroke(image, tip.x, tip.y, dx1, dy1, 5);
    stroke(image, tip.x, tip.y, dx2, dy2, 5);
}

testing::AssertionResult samePixels(const core::Raster& actual, const core::Raster& expected)
{
    // The sizes must agree first, because the loops below read both rasters at the same
    // coordinates.
    if (actual.width() != expected.width() || actual.height() != expected.height())
        return testing::AssertionFailure() << "size " << actual.width() << "x" << actual.height()
                                           << ", expected " << expected.width() << "x"
                                           << expected.height();
    std::ostringstream differences;
    int count = 0;
    // The increment sits behind the && on purpose: it runs for every differing pixel, so count is
    // the full total while only the first 20 are written out.
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            if (actual.pixel(x, y) != expected.pixel(x, y) && count++ < 20)
                differences << " (" << x << "," << y << "): " << std::hex << actual.pixel(x, y)
                            << " not " << expected.pixel(x, y) << std::dec << ";";
    if (count == 0)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << count << " pixels differ:" << differences.str();
}

// The plot of the main window, as its form description sets it up.
std::unique_ptr<core::TMyGraph> mainWindowGraph()
{
    // The graph is returned without a NewDiagram, so its scales are still 0 and the caller has to
    // call it before mapping points. Setting yMax to 1 writes the value a new graph already has.
    auto graph = std::make_unique<core::TMyGraph>();
    graph->resize(431, 371);
    graph->setxMax(1.5);
    graph->setyMax(1);
    graph->setxMin(-0.1);
    graph->setyMin(-0.1);
    return graph;
}

// The picture the main window's plot shows after NewDiagram, built pixel by pixel.
core::Raster mainWindowAxes()
{
    // The axis lines leave out their end pixel: the horizontal one runs from column 10 towards 421
    // and stops at 420, the vertical one from row 361 up towards 10 and stops at 11. The
    // arrowheads drawn afterwards fill in the tips (421, 329) and (36, 10).
    core::Raster image = whiteRaster(431, 371);
    stroke(image, 10, 329, 1, 0, 411);   // row 329, columns 10 .. 420
    stroke(image, 36, 11, 0, 1, 351);    // column 36, rows 11 .. 361
    arrow(image, {36, 10}, -1, 1, 1, 1);
    arrow(image, {421, 329}, -1, -1, -1, 1);
    return image;
}

// Counts the calls of the protected hook that a property write triggers, and passes each on to the
// base class so that the graph behaves as it otherwise would.
class CountingGraph : public core::TMyGraph {
public:
    int updates = 0;

protected:
    void Update() override
    {
        ++updates;
        core::TMyGraph::Update();
    }
};

void expectInvalidOperation(const std::function<void()>& action)
{
    try {
        action();
        // Reached only if the action returned normally. An exception of another type is not caught
        // here and fails the test through the framework.
        ADD_FAILURE() << "no FloatError";
    } catch (const sim::FloatError& error) {
        EXPECT_EQ(error.kind(), sim::FloatErrorKind::InvalidOperation);
        EXPECT_STREQ(error.what(), "Invalid floating point operation");
    }
}

}  // namespace

// ---------------------------------------------------------------- construction

TEST(MyGraph, NewInstance)
{
    core::TMyGraph graph;
    EXPECT_EQ(graph.Width(), 200);
    EXPECT_EQ(graph.Height(), 100);
    EXPECT_EQ(graph.xMax(), 1);
    EXPECT_EQ(graph.yMax(), 1);
    EXPECT_EQ(graph.xMin(), -1);
    EXPECT_EQ(graph.yMin(), -1);
    EXPECT_EQ(graph.xAchse(), 0);
    EXPECT_EQ(graph.yAchse(), 0);
    // The scales stay 0 until the first NewDiagram, although the ranges already have usable
    // values.
    EXPECT_EQ(graph.xScale(), 0);
    EXPECT_EQ(graph.yScale(), 0);
    // No picture exists yet; it is made by NewDiagram or by the first use of the canvas.
    EXPECT_TRUE(graph.Picture().isNull());
    EXPECT_TRUE(graph.BlankBitmap().isNull());
}

TEST(MyGraph, PropertiesReadTheFieldsAndWriteThroughTheWriters)
{
    CountingGraph graph;
    EXPECT_EQ(graph.xMax(), 1);
    EXPECT_EQ(graph.yMin(), -1);
    graph.setxMax(1.5);
    EXPECT_EQ(graph.xMax(), 1.5);
    EXPECT_EQ(graph.updates, 1);
    graph.setxMin(2.0);  // not below xMax: ignored
    EXPECT_EQ(graph.xMin(), -1);
    EXPECT_EQ(graph.updates, 1);
}

// --------------------------------------------------------------------- writers

namespace {

// The six properties in the order of the fields: name, writer and reader.
struct Property {
    // The name serves only for the messages of a failing check; the writer pointer is what a case
    // is matched by.
    const char* name;
    void (core::TMyGraph::*write)(double);
    double (core::TMyGraph::*read)() const;
};
// The order must be that of the array of expected values in the test that walks this table, since
// both are read with the same index.
const Property properties[] = {
    {"xMax", &core::TMyGraph::setxMax, &core::TMyGraph::xMax},       {"yMax", &core::TMyGraph::setyMax, &core::TMyGraph::yMax},
    {"xMin", &core::TMyGraph::setxMin, &core::TMyGraph::xMin},       {"yMin", &core::TMyGraph::setyMin, &core::TMyGraph::yMin},
    {"xAchse", &core::TMyGraph::setxAchse, &core::TMyGraph::xAchse}, {"yAchse", &core::TMyGraph::setyAchse, &core::TMyGraph::yAchse},
};

// One call of a writer, and whether the graph takes the value.
struct Write {
    // Must be one of the writers listed in properties, as the test looks its index up there.
    void (core::TMyGraph::*writer)(double);
    double value;
    bool taken;
};
constexpr bool taken = true;
constexpr bool ignored = false;

// Writes one after the other into a new graph (x and y from -1 to 1, both
// axes at 0).
struct WriterCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must differ from the other cases' names.
    const char* name;
    // Applied in order to the same graph, so a later write is judged against the ranges the
    // earlier ones left.
    std::vector<Write> writes;
};

// GoogleTest finds this overload by the argument's type and shows the case by its name instead of
// dumping its bytes.
void PrintTo(const WriterCase& c, std::ostream* out) { *out << c.name; }

const double notANumber = std::numeric_limits<double>::quiet_NaN();

// Whether a value is taken can depend on the writes before it: xMin = 2 is ignored while xMax is
// 1, but taken once xMax is 3. In the same way yAchse = 3 is taken only after xMax has gone up to
// 5.
const WriterCase writerCases[] = {
    {"xMinNotBelowxMaxIsIgnored", {{&core::TMyGraph::setxMin, 2, ignored}}},
    {"xMaxThenxMinAreTaken", {{&core::TMyGraph::setxMax, 3, taken}, {&core::TMyGraph::setxMin, 2, taken}}},
    {"xMaxEqualToxMinIsIgnored", {{&core::TMyGraph::setxMax, -1, ignored}}},
    {"VerticalRange",
     {{&core::TMyGraph::setyMax, -1, ignored},  // equal to yMin
      {&core::TMyGraph::setyMax, -2, ignored},
      {&core::TMyGraph::setyMin, 1, ignored},  // equal to yMax
      {&core::TMyGraph::setyMin, 5, ignored},
      {&core::TMyGraph::setyMax, 0.5, taken},
      {&core::TMyGraph::setyMin, 0.25, taken}}},
    {"AxesTakeTheBoundsOfTheirRanges",
     {{&core::TMyGraph::setxAchse, 1, taken},
      {&core::TMyGraph::setyAchse, -1, taken},
      {&core::TMyGraph::setxAchse, std::nextafter(1.0, 2.0), ignored},
      {&core::TMyGraph::setyAchse, std::nextafter(-1.0, -2.0), ignored}}},
    // xAchse is a world y, yAchse a world x.
    {"AxesAreTestedAgainstTheRangeAlongWhichTheyAreMeasured",
     {{&core::TMyGraph::setxMax, 5, taken},
      {&core::TMyGraph::setxAchse, 3, ignored},  // outside y -1 .. 1
      {&core::TMyGraph::setyAchse, 3, taken},    // inside x -1 .. 5
      {&core::TMyGraph::setyMax, 7, taken},
      {&core::TMyGraph::setxAchse, 6, taken}}},
    {"TheCurrentValueIsIgnored",
     {{&core::TMyGraph::setxMax, 1, ignored},
      {&core::TMyGraph::setyMax, 1, ignored},
      {&core::TMyGraph::setxMin, -1, ignored},
      {&core::TMyGraph::setyMin, -1, ignored},
      {&core::TMyGraph::setxAchse, 0, ignored},
      {&core::TMyGraph::setyAchse, 0, ignored}}},
    {"NaNIsIgnored",
     {{&core::TMyGraph::setxMax, notANumber, ignored},
      {&core::TMyGraph::setyMin, notANumber, ignored},
      {&core::TMyGraph::setxAchse, notANumber, ignored}}},
    {"TheMainWindowValues",
     {{&core::TMyGraph::setxMax, 1.5, taken},
      {&core::TMyGraph::setyMax, 1, ignored},  // equal: no change, no Update
      {&core::TMyGraph::setxMin, -0.1, taken},
      {&core::TMyGraph::setyMin, -0.1, taken}}},
};

}  // namespace

class MyGraphWriters : public ::testing::TestWithParam<WriterCase> {};

// After every write, each of the six properties reads what was taken last,
// and Update() was called once for every value taken and never otherwise.
TEST_P(MyGraphWriters, TakeOnlyNewValuesInsideTheirRangeAndCallUpdateForEach)
{
    CountingGraph graph;
    // The start values of a new graph, in the order of the properties table: xMax, yMax, xMin,
    // yMin, xAchse, yAchse.
    double expected[] = {1, 1, -1, -1, 0, 0};
    int updates = 0;
    for (const Write& write : GetParam().writes) {
        std::size_t written = 0;
        // The search has no other end than a match, so a writer used in a case must also stand in
        // the properties table.
        while (properties[written].write != write.writer)
            ++written;
        SCOPED_TRACE(std::string("set") + properties[written].name + "(" + std::to_string(write.value) + ")");
        (graph.*write.writer)(write.value);
        if (write.taken) {
            expected[written] = write.value;
            ++updates;
        }
        // All six are read back after each write, so a writer that also changed another property
        // would show up, not only one that stored a wrong value.
        for (std::size_t i = 0; i < std::size(properties); ++i)
            EXPECT_EQ((graph.*properties[i].read)(), expected[i]) << properties[i].name;
        EXPECT_EQ(graph.updates, updates);
    }
}

// The generator turns the case name into the test name's suffix, so a failing case can be run
// alone by filter.
INSTANTIATE_TEST_SUITE_P(Table, MyGraphWriters, ::testing::ValuesIn(writerCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------ the main window's plot

TEST(MyGraph, MainWindowScales)
{
    auto graph = mainWindowGraph();
    graph->NewDiagram();
    // The margins leave 431 - 20 = 411 columns for the range 1.5 + 0.1 = 1.6, and 371 - 20 = 351
    // rows for 1 + 0.1 = 1.1. The expected quotient is formed in long double and rounded to double
    // once.
    EXPECT_EQ(graph->xScale(), static_cast<double>(411 / 1.6L));
    EXPECT_EQ(graph->yScale(), static_cast<double>(351 / 1.1L));
    EXPECT_EQ(graph->xScale(), 256.875);
}

TEST(MyGraph, MainWindowMapping)
{
    auto graph = mainWindowGraph();
    graph->NewDiagram();
    // Worked for (1.3, 0.78): the column is 10 + 1.4 * 256.875 = 369.625, rounded to 370; the row
    // is 361 - 0.88 * 319.09 = 80.2, rounded to 80. Rows count downwards, hence the subtraction.
    auto pixel = [&](double x, double y) { return core::PixelPoint{graph->xToPixel(x), graph->yToPixel(y)}; };
    EXPECT_EQ(pixel(0, 0), (core::PixelPoint{36, 329}));
    EXPECT_EQ(pixel(1.5, 0), (core::PixelPoint{421, 329}));
    EXPECT_EQ(pixel(0, 1), (core::PixelPoint{36, 10}));
    EXPECT_EQ(pixel(-0.1, -0.1), (core::PixelPoint{10, 361}));
    EXPECT_EQ(pixel(1.3, 0.78), (core::PixelPoint{370, 80}));

    // The bounds themselves belong to the plot, but the very next double beyond them already maps
    // to -1.
    EXPECT_EQ(graph->xToPixel(std::nextafter(1.5, inf)), -1);
    EXPECT_EQ(graph->xToPixel(std::nextafter(-0.1, -inf)), -1);
    EXPECT_EQ(graph->yToPixel(std::nextafter(1.0, inf)), -1);

    // Below -0.1 the excess of a over 361 is lost while it is less than half
    // a double's step at 361: the next six doubles below -0.1 still give row
    // 361, the seventh gives -1. Nothing else is tolerated or clamped.
    double below = -0.1;
    // One double's step at 0.1 is about 1.39e-17, which the scale of 319.09 turns into 4.43e-15
    // rows. Half a step at 361 is 2.84e-14, so six steps (2.66e-14) vanish in rounding and seven
    // (3.10e-14) do not. The variable keeps the sixth value for the check after the loop.
    for (int n = 1; n <= 6; ++n) {
        below = std::nextafter(below, -inf);
        EXPECT_EQ(graph->yToPixel(below), 361) << n;
    }
    EXPECT_EQ(graph->yToPixel(std::nextafter(below, -inf)), -1);
    // This lies only about 3e-7 rows past 361 and would round to 361, so the range test must come
    // before the rounding to a whole pixel.
    EXPECT_EQ(graph->yToPixel(-0.1 - 1e-9), -1);
    // With a scale other than 0, infinity is simply a point outside and raises no error.
    EXPECT_EQ(graph->xToPixel(inf), -1);
    EXPECT_EQ(graph->yToPixel(-inf), -1);
}

TEST(MyGraph, MainWindowPictureAfterNewDiagram)
{
    auto graph = mainWindowGraph();
    graph->NewDiagram();
    EXPECT_TRUE(samePixels(graph->Picture(), mainWindowAxes()));
    // NewDiagram leaves the pen at the world origin, not at the end of the last arrow stroke.
    EXPECT_EQ(graph->Canvas().penPos(), (core::PixelPoint{36, 329}));
    EXPECT_EQ(graph->Canvas().penColor(), black);
    // The blank bitmap has the picture's size but carries no axes.
    EXPECT_TRUE(samePixels(graph->BlankBitmap(), whiteRaster(431, 371)));
}

TEST(MyGraph, DrawLineToAPointOutsideRunsToTheEdge)
{
    auto graph = mainWindowGraph();
    graph->NewDiagram();
    const core::Rgb red = core::rgb(255, 0, 0);
    graph->Canvas().setPenColor(red);
    // The end is beyond the right bound, yet the line runs to the left, because -1 is used as an
    // ordinary column. The pen ends there too, outside the picture.
    graph->DrawLine(0, 0, 2, 0);  // x = 2 maps to column -1

    core::Raster expected = mainWindowAxes();
    // Drawn after the axes, since the red has to replace the black in columns 10 to 36, the
    // crossing included.
    stroke(expected, 0, 329, 1, 0, 37, red);  // columns 36 down to 0
    EXPECT_TRUE(samePixels(graph->Picture(), expected));
    EXPECT_EQ(graph->Canvas().penPos(), (core::PixelPoint{-1, 329}));
}

TEST(MyGraph, DrawLineColoursTheFirstPointAndNotTheSecond)
{
    auto graph = mainWindowGraph();
    graph->NewDiagram();
    graph->Canvas().setPenColor(core::rgb(0, 0, 128));
    // The line runs towards the origin, so the pixel left out is the crossing of the axes, which
    // must stay black.
    graph->DrawLine(1.3, 0.78, 0, 0);
    EXPECT_EQ(graph->Picture().pixel(370, 80), core::rgb(0, 0, 128));
    EXPECT_EQ(graph->Picture().pixel(36, 329), black);  // the axis, not drawn over
    EXPECT_EQ(graph->Canvas().penPos(), (core::PixelPoint{36, 329}));
}

TEST(MyGraph, MovePenDrawsNothing)
{
    auto graph = mainWindowGraph();
    graph->NewDiagram();
    graph->MovePen(1.3, 0.78);
    EXPECT_EQ(graph->Canvas().penPos(), (core::PixelPoint{370, 80}));
    // Both coordinates are outside, and the pen still moves, to (-1, -1).
    graph->MovePen(2, -3);
    EXPECT_EQ(graph->Canvas().penPos(), (core::PixelPoint{-1, -1}));
    EXPECT_TRUE(samePixels(graph->Picture(), mainWindowAxes()));
}

// -------------------------------------------------------------- a new instance

TEST(MyGraph, NewInstanceAfterNewDiagram)
{
    core::TMyGraph graph;
    graph.NewDiagram();
    // 200 - 20 = 180 columns over a range of 2 give 90, and 100 - 20 = 80 rows give 40. World 0 is
    // then column 10 + 90 = 100 and row 90 - 40 = 50.
    EXPECT_EQ(graph.xScale(), 90);
    EXPECT_EQ(graph.yScale(), 40);
    EXPECT_EQ(graph.xToPixel(0), 100);
    EXPECT_EQ(graph.yToPixel(0), 50);

    core::Raster expected = whiteRaster(200, 100);
    stroke(expected, 10, 50, 1, 0, 180);   // (10,50) .. (190,50), end left out
    stroke(expected, 100, 90, 0, -1, 80);  // (100,90) .. (100,10), end left out
    arrow(expected, {100, 10}, -1, 1, 1, 1);
    arrow(expected, {190, 50}, -1, -1, -1, 1);
    EXPECT_TRUE(samePixels(graph.Picture(), expected));
    EXPECT_EQ(graph.Canvas().penPos(), (core::PixelPoint{100, 50}));
}

TEST(MyGraph, FarEndRoundedWithExtendedIntermediates)
{
    core::TMyGraph graph;
    graph.setxMax(1.5);
    graph.setyMax(1.5);
    graph.setxMin(-1.5);
    graph.setyMin(-1.5);
    graph.NewDiagram();
    EXPECT_EQ(graph.xScale(), 60);
    EXPECT_EQ(graph.yScale(), static_cast<double>(80.0L / 3));
    EXPECT_EQ(graph.yScale(), 26.666666666666668);

    // In plain double arithmetic yMax would give exactly 10 ...
    const volatile double yScale = graph.yScale();
    // The double nearest to 80/3 is about 1.2e-15 too large, so three times it exceeds 80 by
    // 3.6e-15. A double near 80 cannot hold that excess and the sum is exactly 10, while a wider
    // intermediate keeps it and falls just under the bound.
    EXPECT_EQ((-3.0 * yScale + 100) - 10, 10.0);
    // ... with extended intermediates a is just below 10, so row -1.
    EXPECT_EQ(graph.yToPixel(1.5), -1);
    EXPECT_EQ(graph.yToPixel(-1.5), 90);
    EXPECT_EQ(graph.xToPixel(1.5), 190);

    core::Raster expected = whiteRaster(200, 100);
    stroke(expected, 10, 50, 1, 0, 180);
    // The top of the axis maps to row -1, so the line goes on through the upper margin; row -1 is
    // its omitted end, which leaves 91 pixels.
    stroke(expected, 100, 90, 0, -1, 91);  // to the top edge: rows 90 .. 0
    arrow(expected, {100, -1}, -1, 1, 1, 1);  // only rows 0 .. 3 show
    arrow(expected, {190, 50}, -1, -1, -1, 1);
    EXPECT_TRUE(samePixels(graph.Picture(), expected));
    // The diagonals start in the hidden row -1, so a pixel d columns from the axis lies in row d -
    // 1: column 99 in row 0, column 96 in row 3.
    for (int x : {96, 97, 98, 99, 101, 102, 103, 104})
        EXPECT_EQ(graph.Picture().pixel(x, std::abs(x - 100) - 1), black) << x;
    // This would be the sixth pixel of the left diagonal; the hidden tip counts among the five.
    EXPECT_EQ(graph.Picture().pixel(95, 4), white);
}

TEST(MyGraph, TiesGoToTheEvenPixel)
{
    core::TMyGraph graph;
    graph.NewDiagram();
    // The quarters and sixteenths are exact in binary, so these are true ties. Rounding half up
    // would give 33 for 32.5, and cutting off would give 77 for 77.5, so the pair of cases rules
    // out both.
    EXPECT_EQ(graph.xToPixel(-0.75), 32);  // a = 32.5
    EXPECT_EQ(graph.xToPixel(-0.25), 78);  // a = 77.5
    EXPECT_EQ(graph.yToPixel(15.0 / 16), 12);  // a = 12.5
    EXPECT_EQ(graph.yToPixel(13.0 / 16), 18);  // a = 17.5
}

TEST(MyGraph, NarrowControls)
{
    core::TMyGraph exact;
    exact.resize(20, 20);
    exact.NewDiagram();
    // The margins use up the whole width of 20, so the scale is 0 and the only column and row left
    // in range is 10.
    EXPECT_EQ(exact.xScale(), 0);
    EXPECT_EQ(exact.xToPixel(0.3), 10);
    EXPECT_EQ(exact.yToPixel(-0.7), 10);

    core::TMyGraph narrow;
    narrow.resize(15, 12);
    // The negative scales below need these sizes, so the test stops if resize did not take them as
    // given.
    ASSERT_EQ(narrow.Width(), 15);
    ASSERT_EQ(narrow.Height(), 12);
    narrow.NewDiagram();
    // The scales are (15 - 20) / 2 = -2.5 and (12 - 20) / 2 = -4. The right bound, column 5, then
    // lies left of the left bound, column 10, so no point is inside and even xMin maps to -1.
    EXPECT_LT(narrow.xScale(), 0);
    EXPECT_LT(narrow.yScale(), 0);
    EXPECT_EQ(narrow.xToPixel(-1), -1);
    EXPECT_EQ(narrow.xToPixel(0), -1);
    EXPECT_EQ(narrow.yToPixel(1), -1);
}

// ------------------------------------------------------- before the first plot

TEST(MyGraph, BeforeTheFirstNewDiagramEveryPointMapsToOnePixel)
{
    core::TMyGraph graph;
    // With both scales 0 the distance from the minimum drops out, leaving column 10 and row 100 -
    // 10 = 90. Even 1e6 is not outside, since the test is made on the pixel position and not on
    // the world value.
    for (double v : {-5.0, -1.0, 0.0, 0.5, 1.0, 1e6}) {
        EXPECT_EQ(graph.xToPixel(v), 10) << v;
        EXPECT_EQ(graph.yToPixel(v), 90) << v;
    }
    EXPECT_TRUE(graph.Picture().isNull());

    // Both ends fall on one pixel, and a line leaves out its end, so nothing is coloured. The call
    // still creates the white picture and moves the pen.
    graph.DrawLine(-1, -1, 1, 1);
    EXPECT_TRUE(samePixels(graph.Picture(), whiteRaster(200, 100)));
    EXPECT_EQ(graph.Canvas().penPos(), (core::PixelPoint{10, 90}));
}

TEST(MyGraph, FirstUseOfCanvasGivesAWhitePictureOfTheControlsSize)
{
    core::TMyGraph graph;
    graph.resize(50, 30);
    core::TCanvas& canvas = graph.Canvas();
    EXPECT_TRUE(samePixels(graph.Picture(), whiteRaster(50, 30)));
    EXPECT_EQ(canvas.penColor(), black);
    EXPECT_EQ(canvas.penPos(), (core::PixelPoint{0, 0}));
    // A second call must return the same canvas, or a reference held by a caller would go stale.
    EXPECT_EQ(&graph.Canvas(), &canvas);

    // Drawing goes into that picture; a later resize keeps it as it is.
    canvas.LineTo(3, 0);
    // A resize alone does not touch an existing picture; the new size counts from the next
    // NewDiagram.
    graph.resize(60, 40);
    core::Raster expected = whiteRaster(50, 30);
    stroke(expected, 0, 0, 1, 0, 3);
    EXPECT_TRUE(samePixels(graph.Picture(), expected));
}

// ------------------------------------------------------------------ NewDiagram

TEST(MyGraph, NewDiagramRestoresTheBlackPenAndClearsThePicture)
{
    auto graph = mainWindowGraph();
    graph->NewDiagram();
    // Pen colour and line are both changed first, so that the second NewDiagram has something to
    // undo.
    graph->Canvas().setPenColor(core::rgb(128, 0, 0));
    graph->DrawLine(0, 0, 1.3, 0.78);
    graph->NewDiagram();
    EXPECT_EQ(graph->Canvas().penColor(), black);
    EXPECT_TRUE(samePixels(graph->Picture(), mainWindowAxes()));
    EXPECT_TRUE(samePixels(graph->BlankBitmap(), whiteRaster(431, 371)));
}

TEST(MyGraph, NewDiagramLeavesAHeldCopyOfTheOldPictureAsItWas)
{
    auto graph = mainWindowGraph();
    graph->NewDiagram();
    graph->Canvas().setPenColor(core::rgb(128, 0, 0));
    graph->DrawLine(0, 0, 1.3, 0.78);
    // A copy by value, taken with the line in it, so it differs from the bare axes that follow.
    const core::Raster held = graph->Picture();
    const core::Raster before = held;
    graph->NewDiagram();
    EXPECT_TRUE(samePixels(held, before));
    EXPECT_TRUE(samePixels(graph->Picture(), mainWindowAxes()));
    // The new surface draws into the displayed picture, not into the copy.
    graph->DrawLine(0, 0, 1.3, 0.78);
    EXPECT_TRUE(samePixels(held, before));
    // Shows that the line really was drawn somewhere; otherwise the unchanged copy above would
    // prove nothing.
    EXPECT_FALSE(samePixels(graph->Picture(), mainWindowAxes()));
}

TEST(MyGraph, NewDiagramFollowsTheControlsSize)
{
    core::TMyGraph graph;
    // This first diagram makes bitmaps of 200 by 100, so the second call has to replace them and
    // not merely clear them.
    graph.NewDiagram();
    graph.resize(431, 371);
    graph.setxMax(1.5);
    graph.setxMin(-0.1);
    graph.setyMin(-0.1);
    graph.NewDiagram();
    EXPECT_EQ(graph.BlankBitmap().width(), 431);
    EXPECT_EQ(graph.BlankBitmap().height(), 371);
    EXPECT_TRUE(samePixels(graph.Picture(), mainWindowAxes()));
}

TEST(MyGraph, PropertyWritesReachAxesAndScalesOnlyAtTheNextNewDiagram)
{
    core::TMyGraph graph;
    graph.NewDiagram();
    // Copied, because the graph's own picture is compared with this state later.
    const core::Raster picture = graph.Picture();

    graph.setxMax(3);
    graph.setyMax(2);
    graph.setxAchse(0.5);
    graph.setyAchse(0.5);
    EXPECT_EQ(graph.xScale(), 90);
    EXPECT_EQ(graph.yScale(), 40);
    EXPECT_TRUE(samePixels(graph.Picture(), picture));
    // Still 10 + (0 + 1) * 90: the mapping uses the stored scale and not the new xMax.
    EXPECT_EQ(graph.xToPixel(0), 100);

    // A new minimum reaches the mapping at once, with the old scale.
    graph.setxMin(0);
    // Now 10 + (0 - 0) * 90, as the minimum is read afresh at each mapping.
    EXPECT_EQ(graph.xToPixel(0), 10);

    graph.NewDiagram();
    // 180 columns over 0 to 3 give 60, and 80 rows over -1 to 2 give 80/3.
    EXPECT_EQ(graph.xScale(), 60);
    EXPECT_EQ(graph.yScale(), static_cast<double>(80.0L / 3));
    EXPECT_FALSE(samePixels(graph.Picture(), picture));
}

// A value mapped again, after the range, the scale or the control's size
// changed in between, gives the pixel that a graph in the same state which
// never mapped it gives: the pixels kept from earlier mappings never stand
// in for a mapping with other inputs.
TEST(MyGraph, MappingAgainAfterAChangeGivesTheFreshPixel)
{
    struct Change {
        const char* what;
        std::function<void(core::TMyGraph&)> apply;
    };
    const std::vector<Change> changes = {
        {"nothing", [](core::TMyGraph&) {}},
        {"x range start", [](core::TMyGraph& g) { g.setxMin(0.05); }},
        {"y range start", [](core::TMyGraph& g) { g.setyMin(-0.05); }},
        {"scales", [](core::TMyGraph& g) { g.setxMax(3); g.setyMax(2); g.NewDiagram(); }},
        {"size", [](core::TMyGraph& g) { g.resize(300, 200); g.NewDiagram(); }},
        {"size of one axis", [](core::TMyGraph& g) { g.resize(431, 200); g.NewDiagram(); }},
    };
    // More values than the graph keeps, the two zeros among them.
    const std::vector<double> values = {0.0, -0.0, 0.3, 0.7, 1.1, 0.05, -0.05, 1.3, 0.78, 0.5, 0.9, 0.2};
    auto graph = mainWindowGraph();
    graph->NewDiagram();
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        for (double v : values) {  // mapped before the change
            graph->xToPixel(v);
            graph->yToPixel(v);
            graph->yToPixel(v);
        }
        change.apply(*graph);
        // The same state, reached by the same calls, with nothing mapped.
        auto fresh = mainWindowGraph();
        fresh->NewDiagram();
        for (const Change& earlier : changes) {
            earlier.apply(*fresh);
            if (&earlier == &change)
                break;
        }
        ASSERT_EQ(fresh->xMin(), graph->xMin());
        ASSERT_EQ(fresh->xScale(), graph->xScale());
        ASSERT_EQ(fresh->yScale(), graph->yScale());
        for (double v : values) {
            SCOPED_TRACE(testing::Message() << "value " << v);
            const int x = fresh->xToPixel(v);
            const int y = fresh->yToPixel(v);
            for (int round = 0; round < 2; ++round) {
                EXPECT_EQ(graph->xToPixel(v), x);
                EXPECT_EQ(graph->yToPixel(v), y);
            }
        }
    }
}

// ---------------------------------------------------------- floating-point errors

TEST(MyGraph, NaNCoordinateIsAnInvalidOperation)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    core::TMyGraph graph;
    graph.NewDiagram();
    // NaN must raise an error and not count as a point outside, which would give -1.
    expectInvalidOperation([&] { graph.xToPixel(nan); });
    expectInvalidOperation([&] { graph.yToPixel(nan); });
    expectInvalidOperation([&] { graph.DrawLine(0, 0, nan, 0); });
    expectInvalidOperation([&] { graph.MovePen(0, nan); });

    core::TMyGraph fresh;  // scales still 0
    expectInvalidOperation([&] { fresh.xToPixel(nan); });
    // Infinity alone is no error; its product with the scale of 0 has no value, and that is the
    // invalid operation.
    expectInvalidOperation([&] { fresh.xToPixel(inf); });  // infinity times 0
}

TEST(MyGraph, ScaleBeyondTheDoubleRangeIsAnOverflow)
{
    core::TMyGraph graph;
    graph.setxMin(0);
    // The smallest positive double, about 4.9e-324, makes the range so narrow that 180 divided by
    // it is about 3.6e325, far above the largest double of about 1.8e308.
    graph.setxMax(std::numeric_limits<double>::denorm_min());
    // The overflow depends on this value being taken and not flushed to 0, so the test stops here
    // otherwise.
    ASSERT_EQ(graph.xMax(), std::numeric_limits<double>::denorm_min());
    try {
        graph.NewDiagram();
        ADD_FAILURE() << "no FloatError";
    } catch (const sim::FloatError& error) {
        EXPECT_EQ(error.kind(), sim::FloatErrorKind::Overflow);
        EXPECT_STREQ(error.what(), "Floating point overflow");
    }
}

// ----------------------------------------------------- what the front end shows

// The front end is told of one rectangle that grows with every line until it
// has painted; a new picture is to be painted whole.
TEST(MyGraph, TheFrontEndRepaintsOneGrowingRectangle)
{
    auto graph = mainWindowGraph();
    std::vector<core::PixelRect> told;
    // Records each rectangle the graph reports, in order, so the growth can be checked step by
    // step.
    graph->setRepaintLater([&](const core::PixelRect& rect) { told.push_back(rect); });
    graph->NewDiagram();
    // Right and bottom are the last pixels included, so a picture of 431 by 371 ends at 430 and
    // 370.
    const core::PixelRect whole{0, 0, 430, 370};
    EXPECT_EQ(graph->changedSincePaint(), whole);
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back(), whole);

    // Painting empties the pending rectangle; without this the lines below would vanish in the
    // whole picture still pending.
    graph->markPainted();
    EXPECT_TRUE(graph->changedSincePaint().isEmpty());
    told.clear();
    const core::Raster before = graph->Picture();
    graph->Canvas().setPenColor(core::rgb(128, 128, 0));
    graph->DrawLine(0, 0, 1.3, 0.78);  // (36,329) to (370,80), end left out
    // The end (370, 80) is not coloured, so the rectangle stops one pixel short of it, at column
    // 369 and row 81.
    const core::PixelRect first{36, 81, 369, 329};
    EXPECT_EQ(graph->changedSincePaint(), first);
    // Starts empty and grows by each differing pixel, which gives the tightest rectangle
    // independently of the graph's own bookkeeping.
    core::PixelRect changed;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            if (before.pixel(x, y) != graph->Picture().pixel(x, y))
                changed = changed.united({x, y, x, y});
    EXPECT_EQ(changed, first);

    graph->DrawLine(-0.1, 0.9, 0, 0.9);  // (10,42) to (36,42), left of the first
    // The second line alone covers columns 10 to 35 of row 42. Joined with the first rectangle it
    // moves the left edge to 10 and the top to 42.
    const core::PixelRect both{10, 42, 369, 329};
    EXPECT_EQ(graph->changedSincePaint(), both);
    // Each line reports once, and the second report is the joined rectangle, not that of its own
    // line.
    EXPECT_EQ(told, (std::vector<core::PixelRect>{first, both}));

    graph->markPainted();
    EXPECT_TRUE(graph->changedSincePaint().isEmpty());
}

// A property write asks the front end to show what is pending, and only a
// value taken does.
TEST(MyGraph, TakenPropertyWritesAskForTheRepaintsAtOnce)
{
    core::TMyGraph graph;
    int asked = 0;
    graph.setRepaintNow([&] { ++asked; });
    // Not below xMax = 1, so the write is refused and must not ask for a repaint either.
    graph.setxMin(5);  // ignored
    EXPECT_EQ(asked, 0);
    graph.setxAchse(0.5);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(graph.changedSincePaint().isEmpty());  // it marks nothing itself
}
