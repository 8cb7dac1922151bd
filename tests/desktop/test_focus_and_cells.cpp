// SPDX-License-Identifier: GPL-3.0-or-later
// What a person sees of the keyboard focus, and where a click on a level item
// lands.
#include <QApplication>
#include <QLineEdit>
#include <QPixmapCache>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSlider>

#include <vector>

#include "labeled_edit.h"
#include "load_sweep.h"
#include "radio_group.h"
#include "slider_scale.h"
#include "slider_thumb.h"
#include "track_bar.h"
#include "window_fixture.h"
#include "window_layout.h"

namespace {

// Grabs the widget as it would be painted now and converts it to RGB32. With that one opaque
// format, comparing two images or a pixel with QColor::rgb() depends on the colours alone and not
// on alpha.
QImage rendering(QWidget* widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The rows below the channel that hold the tick marks.
QImage tickRows(TTrackBar* slider)
{
    const QImage all = rendering(slider);
    // The strip is cut from the bottom edge, so row 0 of the result is the sixth row from the
    // bottom of the slider.
    return all.copy(0, all.height() - 6, all.width(), 6);
}

// Stops at the first differing pixel. An empty image has none and gives false.
bool hasPixelUnlike(const QImage& image, QRgb background)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background)
                return true;
    return false;
}

class Focus : public WindowTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, since showActive works on the window. The window must be
        // active because hasFocus() is false for widgets of an inactive window.
        WindowTest::SetUp();
        showActive();
    }
};

TEST_F(Focus, TheSliderShowsItsFocusAroundTheThumbFromTheStart)
{
    TTrackBar* slider = form->TrackBar_I;
    ASSERT_TRUE(slider->hasFocus());  // as the program starts
    // Four pixels are added on each side of the thumb to take in a focus mark drawn around it. At
    // position 0 the thumb is near the left end, so the area is cut to the slider's own rectangle;
    // QImage::copy would fill anything outside with blank pixels.
    const QRect around = thumbOf(*slider).adjusted(-4, -4, 4, 4) & slider->rect();
    const QImage focused = rendering(slider).copy(around);

    form->BitBtn_Neu->setFocus();
    const QImage unfocused = rendering(slider).copy(around);
    EXPECT_NE(focused, unfocused);

    slider->setFocus();
    // The mark must come back pixel for pixel, so the focus at the start and the focus set by
    // program look the same.
    EXPECT_EQ(rendering(slider).copy(around), focused);
}

TEST_F(Focus, TheTickMarksKeepTheirColourThroughKeysFocusAndRepaints)
{
    TTrackBar* slider = form->TrackBar_I;
    const QImage atStart = tickRows(slider);
    // The corner pixel stands for the background. Without this check, a strip with no marks at all
    // would pass each comparison below.
    ASSERT_TRUE(hasPixelUnlike(atStart, atStart.pixel(0, 0)));  // the ticks are there

    QTest::keyClick(slider, Qt::Key_Right);
    // The thumb has moved by now, so equality also means that no part of it reaches into the
    // strip.
    EXPECT_EQ(tickRows(slider), atStart) << "after a key moved the slider";
    QTest::keyClick(slider, Qt::Key_Right);
    EXPECT_EQ(tickRows(slider), atStart) << "after a second key";
    form->BitBtn_Neu->setFocus();
    EXPECT_EQ(tickRows(slider), atStart) << "without the focus";
    // The style keeps pictures of the channel in a cache; a rendering that
    // draws them afresh must look the same.
    QPixmapCache::clear();
    EXPECT_EQ(tickRows(slider), atStart) << "with the style's picture cache emptied";
    slider->setFocus();
    QPixmapCache::clear();
    EXPECT_EQ(tickRows(slider), atStart) << "focused, with the cache emptied";
}

// One row of the parameter table. The widget is fetched through a function because the table is
// built before any window exists; each test applies it to its own form.
struct Focusable {
    const char* name;
    QWidget* (*get)(TForm_Main&);
};

// The explicit return type makes lambdas for members of different widget classes convert to the
// same function pointer type. They capture nothing, which that conversion requires.
#define CONTROL(expr) [](TForm_Main& f) -> QWidget* { return f.expr; }

// Twelve rows: the slider, one level item, seven edits and three buttons. Item 0 stands for the
// level group because it is the selected one after the start.
const Focusable focusables[] = {
    {"TrackBar_I", CONTROL(TrackBar_I)},
    {"SelectedLevel", CONTROL(RadioGroup_Beleuchtung->item(0))},
    {"LabeledEdit_UL", CONTROL(LabeledEdit_UL)},
    {"LabeledEdit_Ik", CONTROL(LabeledEdit_Ik)},
    {"LabeledEdit_MPP", CONTROL(LabeledEdit_MPP)},
    {"BitBtn_Beenden", CONTROL(BitBtn_Beenden)},
    {"BitBtn_Neu", CONTROL(BitBtn_Neu)},
    {"BitBtn_Schaltplan", CONTROL(BitBtn_Schaltplan)},
    {"LabeledEdit_U", CONTROL(LabeledEdit_U)},
    {"LabeledEdit_I", CONTROL(LabeledEdit_I)},
    {"LabeledEdit_P", CONTROL(LabeledEdit_P)},
    {"LabeledEdit_R", CONTROL(LabeledEdit_R)},
};

// GoogleTest finds this by argument-dependent lookup and prints the name; otherwise it would print
// the raw bytes of the struct.
void PrintTo(const Focusable& f, std::ostream* os) { *os << f.name; }

class FocusOfEachControl : public Focus, public ::testing::WithParamInterface<Focusable> {};

// Whichever way the focus came (at start, by a click or by the program), the
// focused control looks different, with a mark in the highlight colour.
TEST_P(FocusOfEachControl, ShowsTheFocusInTheHighlightColour)
{
    QWidget* control = GetParam().get(*form);
    // The focus needs another place to go, and for the slider itself that is BitBtn_Neu. The cast
    // gives both branches of the conditional a common pointer type.
    QWidget* elsewhere = control == form->TrackBar_I ? static_cast<QWidget*>(form->BitBtn_Neu)
                                                     : form->TrackBar_I;
    // The focus is moved away before the first picture because the slider already has it at the
    // start.
    elsewhere->setFocus();
    const QImage without = rendering(control);
    control->setFocus();
    ASSERT_TRUE(control->hasFocus());
    const QImage with = rendering(control);
    EXPECT_NE(with, without);

    // Taken from the control's own palette, so a control with a different highlight colour is
    // still measured correctly.
    const QRgb highlight = control->palette().color(QPalette::Highlight).rgb();
    // Counts pixels that have the highlight colour with the focus and lack it without. Highlight
    // pixels present in both pictures, such as those of a selection mark, add nothing.
    int marked = 0;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            marked += with.pixel(x, y) == highlight && without.pixel(x, y) != highlight;
    EXPECT_GE(marked, 40) << "highlight-coloured pixels that only the focus adds";
}

INSTANTIATE_TEST_SUITE_P(Window, FocusOfEachControl, ::testing::ValuesIn(focusables),
                         [](const auto& info) { return std::string(info.param.name); });

// A click anywhere in a level item's 70 x 24 cell.
struct CellPoint {
    const char* name;
    // Computes the point from the item's actual size, in the item's own coordinates.
    QPoint (*at)(const QSize& cell);
};

// Coordinates start at 0, so the last column and row are one less than the size. For 70 x 24,
// FarRight is (69, 12) and BottomRightCorner is (69, 23).
const CellPoint cellPoints[] = {
    {"FarRight", [](const QSize& c) { return QPoint(c.width() - 1, c.height() / 2); }},
    {"TopEdge", [](const QSize& c) { return QPoint(c.width() / 2, 0); }},
    {"BottomEdge", [](const QSize& c) { return QPoint(c.width() / 2, c.height() - 1); }},
    {"TopRightCorner", [](const QSize& c) { return QPoint(c.width() - 1, 0); }},
    {"BottomRightCorner", [](const QSize& c) { return QPoint(c.width() - 1, c.height() - 1); }},
};

void PrintTo(const CellPoint& p, std::ostream* os) { *os << p.name; }

// The parameter is a pair of item index and click point, supplied by Combine below.
class LevelCell : public WindowTest,
                  public ::testing::WithParamInterface<std::tuple<int, CellPoint>> {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        showActive();
    }
};

TEST_P(LevelCell, APressAndReleaseAnywhereInTheCellSelectsItsItem)
{
    const auto [index, point] = GetParam();
    TRadioGroup* group = form->RadioGroup_Beleuchtung;
    QRadioButton* item = group->item(index);
    // Items fill the columns from top to bottom, three to a column. Index 4 gives column 1 and row
    // 1, so its cell starts at (78, 38).
    const int column = index / 3, row = index % 3;
    ASSERT_EQ(item->geometry(), QRect(8 + 70 * column, 14 + 24 * row, 70, 24));

    // Selects the following item, with index 5 wrapping to 0, so that the click has a selection to
    // change. The spy is made afterwards and starts from zero.
    group->setItemIndexSilently((index + 1) % group->count());
    QSignalSpy clicks(group, &TRadioGroup::clicked);
    const QPoint at = point.at(item->size());
    QTest::mouseClick(item, Qt::LeftButton, {}, at);
    EXPECT_EQ(group->ItemIndex(), index);
    EXPECT_EQ(clicks.count(), 1);

    // The selected item fires nothing when it is clicked again.
    QTest::mouseClick(item, Qt::LeftButton, {}, at);
    EXPECT_EQ(group->ItemIndex(), index);
    EXPECT_EQ(clicks.count(), 1);
}

// Six items times five points give 30 tests. The index is raised by one to match the items'
// captions, as in Item1_FarRight.
INSTANTIATE_TEST_SUITE_P(
    EachItem, LevelCell, ::testing::Combine(::testing::Range(0, 6), ::testing::ValuesIn(cellPoints)),
    [](const auto& info) {
        return "Item" + std::to_string(std::get<0>(info.param) + 1) + "_" +
               std::get<1>(info.param).name;
    });

TEST_F(Focus, APressInOneCellAndAReleaseInAnotherSelectsNothing)
{
    TRadioGroup* group = form->RadioGroup_Beleuchtung;
    QSignalSpy clicks(group, &TRadioGroup::clicked);
    QRadioButton* item = group->item(4);
    QTest::mousePress(item, Qt::LeftButton, {}, QPoint(60, 12));
    // The position is relative to the pressed item, which still receives the release. Its y of 36
    // is beyond the 24 pixel height, and in the group that is 38 + 36 = 74, inside the cell of
    // item 5.
    QTest::mouseRelease(item, Qt::LeftButton, {}, QPoint(60, 12 + 24));  // in the next cell
    EXPECT_EQ(group->ItemIndex(), 0);
    EXPECT_EQ(clicks.count(), 0);
}

}  // namespace

// The core's slider rule, which the page uses, is the toolkit's: the same
// pixel for every value and the same value for every pixel; and the window's
// style has the thumb and tick lengths the layout table gives the page.
TEST(SliderRule, TheCoresRoundingIsTheToolkits)
{
    // The steps of 7 and 13 keep the number of combinations down while still giving many uneven
    // ratios of span to range. A span of 0 is included, where all values share one pixel.
    for (int maximum = 1; maximum <= 120; maximum += 7) {
        for (int span = 0; span <= 450; span += 13) {
            for (int value = 0; value <= maximum; ++value) {
                ASSERT_EQ(layout::sliderPixelOfValue(0, maximum, value, span),
                          QStyle::sliderPositionFromValue(0, maximum, value, span))
                    << "0.." << maximum << " value " << value << " span " << span;
            }
            // Runs one pixel past either end, so the clamping to the lowest and highest value is
            // compared too.
            for (int pixel = -1; pixel <= span + 1; ++pixel) {
                ASSERT_EQ(layout::sliderValueOfPixel(0, maximum, pixel, span),
                          QStyle::sliderValueFromPosition(0, maximum, pixel, span))
                    << "0.." << maximum << " pixel " << pixel << " span " << span;
            }
        }
    }
}

TEST_F(Focus, TheStyleHasTheLayoutsSliderLengthsAndTheTicksAreWhereTheCorePutsThem)
{
    TTrackBar* const slider = form->TrackBar_I;
    QStyleOptionSlider option;
    // initFrom copies just the general widget state, so the orientation and tick position have to
    // be filled in by hand for the style to answer for this kind of slider.
    option.initFrom(slider);
    option.orientation = Qt::Horizontal;
    option.tickPosition = QSlider::TicksBelow;
    EXPECT_EQ(slider->style()->pixelMetric(QStyle::PM_SliderLength, &option, slider), layout::sliderThumbLength);
    EXPECT_EQ(slider->style()->pixelMetric(QStyle::PM_SliderTickmarkOffset, &option, slider),
              layout::sliderTickLength);

    // The columns of the tick colour in the row through every mark.
    const QImage rows = tickRows(slider);
    const QRgb tick = slider->palette().color(QPalette::Highlight).darker(140).rgb();
    std::vector<int> columns;
    // Scans the third row from the bottom. The mask drops the alpha byte, and the columns are
    // collected from left to right.
    for (int x = 0; x < rows.width(); ++x)
        if ((rows.pixel(x, rows.height() - 3) & 0xffffffu) == (tick & 0xffffffu))
            columns.push_back(x);
    std::vector<int> expected;
    for (const layout::TickMark& mark :
         layout::sliderTickMarks(0, sim::positionDivisor, layout::sliderTickInterval, slider->width(),
                                 layout::sliderThumbLength))
        expected.push_back(mark.x);
    // Comparing whole vectors catches a missing mark, an extra one and one shifted by a single
    // pixel.
    EXPECT_EQ(columns, expected);
}
