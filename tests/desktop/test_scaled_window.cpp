// SPDX-License-Identifier: GPL-3.0-or-later
// The window on a scaled screen, as the screen shows it: run once per scale
// factor (QT_SCALE_FACTOR, set by the test's registration). The window's
// picture at that scale is taken and measured: the plot's pixels are the
// plot's device pixels one to one, every line of the plot is one stroke wide,
// and a sweep up and down leaves nothing of an erased load line.
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "MyGraph.h"
#include "circuit_overlay.h"
#include "circuit_picture.h"
#include "group_box.h"
#include "labeled_edit.h"
#include "look.h"
#include "glyph_pictures.h"
#include "pixel_picture.h"
#include "Unit_Main.h"
#include "colours.h"
#include "load_sweep.h"
#include "plot_view.h"
#include "radio_group.h"
#include "stroke_runs.h"
#include "track_bar.h"
#include "window_fixture.h"

namespace {

class ScaledWindow : public WindowTest {
protected:
    double factor() const { return qEnvironmentVariable("QT_SCALE_FACTOR", "1").toDouble(); }

    // The window's pixels as the screen gets them: the whole window painted
    // into a picture of the screen's scale, children at their (possibly
    // fractional) device positions. (The offscreen screen's own grab does not
    // scale.)
    QImage screenPicture()
    {
        QCoreApplication::processEvents();
        return form->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    // The device pixel at which the plot's top-left corner lies on the screen.
    QPoint plotOrigin() const
    {
        const QPoint inWindow = form->MyGraph_Graph->mapTo(form.get(), QPoint(0, 0));
        return {int(std::lround(inWindow.x() * factor())), int(std::lround(inWindow.y() * factor()))};
    }

    // The plot's part of the screen picture, as a raster to measure.
    core::Raster shownPlot(const QImage& screen, int width, int height)
    {
        const QPoint origin = plotOrigin();
        core::Raster shown(width, height, core::rgb(0, 255, 0));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                shown.setPixel(x, y, screen.pixel(origin.x() + x, origin.y() + y) | 0xff000000u);
        return shown;
    }
};

TEST_F(ScaledWindow, TheScreenShowsThePlotsDevicePixelsAndEvenLinesAfterASweep)
{
    showActive();
    ASSERT_DOUBLE_EQ(form->devicePixelRatioF(), factor());
    core::TMyGraph& graph = form->MyGraph_Graph->graph();
    for (int position = 1; position <= sim::positionDivisor; ++position)
        form->TrackBar_I->setValue(position);
    for (int position = sim::positionDivisor - 1; position >= 0; --position)
        form->TrackBar_I->setValue(position);
    const QImage screen = screenPicture();
    if (qEnvironmentVariableIsSet("KENNLINIEN_SCREEN_DUMP"))
        screen.save(qEnvironmentVariable("KENNLINIEN_SCREEN_DUMP"));

    // The plot drew at the screen's scale, and the screen shows exactly its
    // pixels (the last, partly covered row and column aside).
    ASSERT_EQ(graph.deviceScale(), core::DeviceScale(factor()));
    const core::Raster& device = graph.devicePicture();
    const int width = int(std::lround(431 * factor())) - 1;
    const int height = int(std::lround(371 * factor())) - 1;
    const core::Raster shown = shownPlot(screen, width, height);
    int wrong = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (shown.pixel(x, y) != device.pixel(x, y))
                ++wrong;
    EXPECT_EQ(wrong, 0);

    // Across the horizontal axis right of the curves, and across the
    // vertical axis above them, the black run is one stroke wide, as it is
    // across the characteristic's flat start and the power curve's rise.
    const int stroke = graph.deviceScale().stroke();
    const core::DeviceScale& scale = graph.deviceScale();
    const int axisRow = scale.strokeStart(graph.yToPixel(0));
    const int axisColumn = scale.strokeStart(graph.xToPixel(0));
    for (int x = scale.strokeStart(graph.xToPixel(1.42)); x < scale.strokeStart(graph.xToPixel(1.47)); ++x)
        ASSERT_EQ(runAcross(shown, x, axisRow, core::TMyGraph::axisColour(), true), stroke) << "column " << x;
    for (int y = scale.strokeStart(graph.yToPixel(0.98)); y < scale.strokeStart(graph.yToPixel(0.8)); ++y)
        ASSERT_EQ(runAcross(shown, axisColumn, y, core::TMyGraph::axisColour(), false), stroke) << "row " << y;

    // Nothing olive but the last load line, which lies on the vertical axis
    // at position 0.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (shown.pixel(x, y) == colours::olive) {
                ASSERT_TRUE(x >= axisColumn && x < axisColumn + stroke) << x << "," << y;
            }
        }
    }
}

// After a drag, the focus and a selection in a display, and a level change,
// the screen keeps what a fresh rendering of the window shows: the partial
// repaints of the displays, the plot and the slider, painted without the
// boxes beneath them where they lie on whole device pixels, leave nothing
// behind. (The offscreen screen's grab holds the window's size in device
// pixels from the top left: that part is compared. A Wayland client gets no
// picture of its window from the screen at all: there the test is skipped.)
TEST_F(ScaledWindow, AfterADragTheScreenKeepsWhatAFreshRenderingShows)
{
    showActive();
    if (form->screen()->grabWindow(form->winId()).isNull())
        GTEST_SKIP() << "the platform gives no picture of the window from the screen";
    const auto expectKeptAsRendered = [&](const char* when) {
        QCoreApplication::processEvents();
        const QImage kept =
            form->screen()->grabWindow(form->winId()).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage rendered = screenPicture();
        ASSERT_LE(kept.width(), rendered.width());
        ASSERT_LE(kept.height(), rendered.height());
        EXPECT_EQ(kept, rendered.copy(QRect(QPoint(0, 0), kept.size()))) << when;
    };
    for (int position = 1; position <= sim::positionDivisor; ++position) {
        form->TrackBar_I->setPosition(position);
        QCoreApplication::processEvents();
    }
    for (int position = sim::positionDivisor - 1; position >= 37; --position) {
        form->TrackBar_I->setPosition(position);
        QCoreApplication::processEvents();
    }
    expectKeptAsRendered("after a drag");
    form->LabeledEdit_U->setFocus();
    form->LabeledEdit_U->setSelection(1, 2);
    expectKeptAsRendered("with a selection in U");
    form->TrackBar_I->setFocus();
    clickItem(form->RadioGroup_Beleuchtung->item(2));
    for (int position = 1; position <= 60; ++position) {
        form->TrackBar_I->setPosition(position);
        QCoreApplication::processEvents();
    }
    expectKeptAsRendered("after a level change and a drag");
}

// The circuit picture over the plot is the core's drawing at the screen's
// scale, pixel for pixel, its wires one stroke wide; each button's glyph is
// the core's glyph at that scale, every opaque pixel of it on the screen.
TEST_F(ScaledWindow, TheCircuitAndTheGlyphsAreDrawnForTheScreen)
{
    showActive();
    QTest::mouseClick(form->BitBtn_Schaltplan, Qt::LeftButton);
    ASSERT_TRUE(form->Image_Plan->isVisible());
    const QImage screen = screenPicture();
    const core::DeviceScale scale(factor());

    const core::Raster drawn = circuit::circuitPicture(scale);
    const QPoint inWindow = form->Image_Plan->mapTo(form.get(), QPoint(0, 0));
    const QPoint origin(int(std::lround(inWindow.x() * factor())), int(std::lround(inWindow.y() * factor())));
    core::Raster shown(drawn.width() - 1, drawn.height() - 1, 0);
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            shown.setPixel(x, y, screen.pixel(origin.x() + x, origin.y() + y) | 0xff000000u);
    int wrong = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) != drawn.pixel(x, y))
                ++wrong;
    EXPECT_EQ(wrong, 0);
    // The bottom wire, window row 131, right of the current arrow.
    for (int x = scale.strokeStart(92); x < scale.strokeStart(112); ++x)
        ASSERT_EQ(runAcross(shown, x, scale.strokeStart(131), circuit::ink, true), scale.stroke()) << x;

    const std::pair<QPushButton*, core::Raster> buttons[] = {
        {form->BitBtn_Beenden, glyphs::closeGlyph(scale)},
        {form->BitBtn_Neu, glyphs::retryGlyph(scale)},
        {form->BitBtn_Schaltplan, glyphs::retryGlyph(scale)}};
    for (const auto& [button, glyph] : buttons) {
        SCOPED_TRACE(button->objectName().toStdString());
        const QPoint corner = button->mapTo(form.get(), QPoint(0, 0));
        const QRect area(int(std::lround(corner.x() * factor())), int(std::lround(corner.y() * factor())),
                         int(button->width() * factor()), int(button->height() * factor()));
        bool found = false;
        for (int top = area.top(); top + glyph.height() <= area.bottom() && !found; ++top) {
            for (int left = area.left(); left + glyph.width() <= area.right() && !found; ++left) {
                bool all = true;
                for (int y = 0; y < glyph.height() && all; ++y)
                    for (int x = 0; x < glyph.width() && all; ++x)
                        if (core::alphaOf(glyph.pixel(x, y)) == 255)
                            all = (screen.pixel(left + x, top + y) | 0xff000000u) == glyph.pixel(x, y);
                found = all;
            }
        }
        EXPECT_TRUE(found) << "the glyph is not on the button pixel for pixel";
    }
}

// The slider's tick marks, one per position, are one stroke wide each: a row
// through them crosses 101 runs of the tick colour, all equally wide.
TEST_F(ScaledWindow, TheSliderTicksAreOneStrokeWide)
{
    showActive();
    const QImage screen = screenPicture();
    const core::DeviceScale scale(factor());
    TTrackBar* const slider = form->TrackBar_I;
    const QColor tickColour = slider->palette().color(QPalette::Highlight).darker(140);
    const QPoint corner = slider->mapTo(form.get(), QPoint(0, 0));
    const int left = int(std::lround(corner.x() * factor()));
    const int right = int(std::lround((corner.x() + slider->width()) * factor()));
    // The row through every tick, two window pixels above the slider's bottom.
    const int row = int(std::lround(corner.y() * factor())) + scale.edge(slider->height() - 3);
    std::vector<int> runs;
    int run = 0;
    for (int x = left; x < right; ++x) {
        if ((screen.pixel(x, row) & 0xffffffu) == (tickColour.rgb() & 0xffffffu)) {
            ++run;
        } else if (run > 0) {
            runs.push_back(run);
            run = 0;
        }
    }
    ASSERT_EQ(runs.size(), 101u);
    for (std::size_t i = 0; i < runs.size(); ++i)
        EXPECT_EQ(runs[i], scale.stroke()) << "tick " << i;
}

// The display as the toolkit's line edit paints it, with the window's focus
// ring: what the displays painted before they kept their frame's picture.
class PlainDisplay : public QLineEdit {
public:
    explicit PlainDisplay(QWidget* parent) : QLineEdit(parent) {}

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QLineEdit::paintEvent(event);
        if (!hasFocus())
            return;
        QPainter painter(this);
        look::drawFocusRing(painter, rect(), palette());
    }
};

// One window, two halves alike: in each a group box like the data group and
// a raised panel like the input panel, each with two displays, one at whole
// and one at part device pixels of the fractional scales. The left half has
// plain line edits, the right one the window's displays.
struct DisplaysSideBySide {
    // A multiple of 4 window pixels: whole device pixels at every factor.
    static constexpr int half = 240;
    static constexpr int height = 300;

    DisplaysSideBySide()
    {
        window.setFixedSize(2 * half, height);
        window.setFocusPolicy(Qt::StrongFocus);  // to hold the focus away from every edit
        look::fillWithWindowColour(&window);
        for (int side = 0; side < 2; ++side) {
            auto* box = new TGroupBox(QStringLiteral("Daten"), &window);
            box->setGeometry(side * half + 4, 4, 200, 170);
            look::setFont(box, 16, true, look::black);
            look::fillWithWindowColour(box);
            auto* panel = new QFrame(&window);
            panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
            panel->setLineWidth(1);
            panel->setGeometry(side * half + 4, 180, 200, 110);
            look::fillWithWindowColour(panel);
            for (QWidget* parent : {static_cast<QWidget*>(box), static_cast<QWidget*>(panel)})
                for (const QPoint at : {QPoint(20, 40), QPoint(21, 75)})
                    add(side, parent, at);
        }
    }

    void add(int side, QWidget* parent, QPoint at)
    {
        QLineEdit* edit = nullptr;
        if (side == 0) {
            edit = new PlainDisplay(parent);
            auto* label = new QLabel(QStringLiteral("U in V"), parent);
            label->setBuddy(edit);
            edit->setReadOnly(true);
            edit->setGeometry(at.x(), at.y(), 111, 24);
            label->adjustSize();
            label->move(at.x(), at.y() - label->height() - 1);
        } else {
            auto* display = new TLabeledEdit(QStringLiteral("U in V"), parent);
            display->place(at.x(), at.y(), 111, 24);
            edit = display;
        }
        look::setFont(edit, 13, false, look::navy);
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Base, look::cream);
        edit->setPalette(palette);
        edit->setText(QStringLiteral("0,00"));
        (side == 0 ? plain : ours).push_back(edit);
    }

    // The window's pixels as the screen keeps them after the repaints so far
    // (where the screen's grab holds all of them: the offscreen screen gives
    // only the window's size in device pixels from the top left), and
    // rendered afresh at the screen's scale.
    std::pair<QImage, QImage> pictures()
    {
        QCoreApplication::processEvents();
        QImage kept = window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        QImage rendered = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
        if (kept.size() != rendered.size())
            kept = QImage();
        return {kept, rendered};
    }

    static QImage halfOf(const QImage& picture, int side)
    {
        const int width = picture.width() / 2;
        return picture.copy(side * width, 0, width, picture.height());
    }

    QWidget window;
    std::vector<QLineEdit*> plain, ours;
};

// Two pairs of pictures: the left half of the first against the right half
// of the second, kept (where there is a kept picture) and rendered alike.
void expectHalvesEqual(const std::pair<QImage, QImage>& left, const std::pair<QImage, QImage>& right)
{
    ASSERT_EQ(left.first.isNull(), right.first.isNull());
    if (!left.first.isNull()) {
        EXPECT_EQ(DisplaysSideBySide::halfOf(left.first, 0), DisplaysSideBySide::halfOf(right.first, 1)) << "kept";
    }
    EXPECT_EQ(DisplaysSideBySide::halfOf(left.second, 0), DisplaysSideBySide::halfOf(right.second, 1))
        << "rendered";
}

TEST(ScaledDisplays, PaintExactlyWhatThePlainLineEditsPaintedInEveryState)
{
    DisplaysSideBySide w;
    w.window.show();
    w.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
    w.window.setFocus();
    ASSERT_DOUBLE_EQ(w.window.devicePixelRatio(), qEnvironmentVariable("QT_SCALE_FACTOR", "1").toDouble());
    {
        SCOPED_TRACE("shown");
        const auto both = w.pictures();
        expectHalvesEqual(both, both);
    }
    // Texts of other lengths, written into all displays at once and into
    // single ones, repainted in part.
    const QString texts[] = {QStringLiteral("12,34"), QStringLiteral("0,5"), QStringLiteral("123,45"),
                             QStringLiteral("-")};
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        for (auto* side : {&w.plain, &w.ours})
            for (QLineEdit* edit : *side)
                edit->setText(text);
        const auto all = w.pictures();
        expectHalvesEqual(all, all);
        w.plain[1]->setText(text + QStringLiteral("9"));
        w.ours[1]->setText(text + QStringLiteral("9"));
        const auto one = w.pictures();
        expectHalvesEqual(one, one);
    }
    // The focus, then a selection, in each display in turn: one side at a
    // time, as a window has one focus.
    for (std::size_t i = 0; i < w.ours.size(); ++i) {
        SCOPED_TRACE("display " + std::to_string(i));
        w.plain[i]->setFocus();
        const auto plainFocus = w.pictures();
        w.plain[i]->setSelection(1, 2);
        const auto plainSelection = w.pictures();
        w.ours[i]->setFocus();
        const auto oursFocus = w.pictures();
        w.ours[i]->setSelection(1, 2);
        const auto oursSelection = w.pictures();
        expectHalvesEqual(plainFocus, oursFocus);
        expectHalvesEqual(plainSelection, oursSelection);
    }
    // The window inactive, the focus and a selection in the first display.
    QWidget other;
    other.resize(100, 100);
    const auto inactive = [&](QLineEdit* edit) {
        w.window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w.window));
        edit->setFocus();
        edit->selectAll();
        other.show();
        other.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&other));
        return w.pictures();
    };
    const auto plainInactive = inactive(w.plain[0]);
    const auto oursInactive = inactive(w.ours[0]);
    SCOPED_TRACE("inactive");
    expectHalvesEqual(plainInactive, oursInactive);
}

}  // namespace
