// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as a person meets it: the controls, the start, the level
// change, the keyboard and the error report.
#include <QAccessible>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>

#include <cmath>

#include "MyGraph.h"
#include "raster_image.h"
#include "plot_view.h"
#include "application.h"
#include "circuit_overlay.h"
#include "error_report.h"
#include "expected_displays.h"
#include "labeled_edit.h"
#include "main_plot.h"
#include "plot_range_faults.h"
#include "radio_group.h"
#include "slider_thumb.h"
#include "track_bar.h"
#include "window_placement.h"
#include "window_fixture.h"

namespace {

// How long a wait for the window's answer may take before it fails; a wait
// that is answered ends at once, so only a failing one takes this long.
constexpr int patienceMs = 60000;

// The picture of a plot of the window's size and range that has just drawn
// its axes.
QImage freshMainPlot()
{
    // Uses the same main_plot::setUp as the reference for size and range, which has to run before
    // NewDiagram draws axes from them. No window is involved, so a test can compare the window's
    // plot with a picture made independently of it.
    core::TMyGraph reference;
    main_plot::setUp(reference);
    reference.NewDiagram();
    return imageOf(reference.Picture());
}

// One expected control. A negative x or a width that is not positive in the geometry means that
// this part is not checked, which serves labels whose size follows from their text and font. The
// colour and the bold flag count only when pixelHeight is set.
struct ControlRow {
    const char* name;
    QWidget* (*get)(TForm_Main&);
    QWidget* (*parent)(TForm_Main&);
    QRect geometry;
    const char* text;  // nullptr: not checked
    int pixelHeight;   // 0: not checked
    bool bold;
    QColor colour;
};

// Gives both the get and the parent column the same function pointer type, whatever class the
// member has.
#define CONTROL(member) [](TForm_Main& f) -> QWidget* { return f.member; }

// These must stay above the table that copies them: objects at namespace scope in one source file
// are initialized in the order of their definition.
const QColor navy(0, 0, 128), olive(128, 128, 0), maroon(128, 0, 0), black(0, 0, 0);

// Positions are relative to the parent in the third column, not to the window. Label_ab has no
// fixed x here because it depends on the width of Label_Leistung; a separate test checks it.
const ControlRow controls[] = {
    {"Panel_Graph", CONTROL(Panel_Graph), CONTROL(client), {180, 130, 451, 441}, nullptr, 0, false, {}},
    {"MyGraph_Graph", CONTROL(MyGraph_Graph), CONTROL(Panel_Graph), {10, 10, 431, 371}, nullptr, 0, false, {}},
    {"Image_Plan", CONTROL(Image_Plan), CONTROL(Panel_Graph), {230, 20, 200, 150}, nullptr, 0, false, {}},
    {"TrackBar_I", CONTROL(TrackBar_I), CONTROL(Panel_Graph), {10, 390, 431, 31}, nullptr, 0, false, {}},
    {"GroupBox_Legende", CONTROL(GroupBox_Legende), CONTROL(client), {0, 390, 171, 181}, "Legende", 16, true, black},
    {"Label_Generator", CONTROL(Label_Generator), CONTROL(GroupBox_Legende), {10, 30, -1, -1}, "Generatorkennlinie", 16, true, navy},
    {"Label_Lastwiderstand", CONTROL(Label_Lastwiderstand), CONTROL(GroupBox_Legende), {10, 60, -1, -1}, "Lastwiderstand", 16, true, olive},
    {"Label_Leistung", CONTROL(Label_Leistung), CONTROL(GroupBox_Legende), {10, 90, -1, -1}, "Leistung P", 16, true, maroon},
    {"Label_ab", CONTROL(Label_ab), CONTROL(GroupBox_Legende), {-1, 100, -1, -1}, "ab", 11, true, maroon},
    {"Panel_Eingabe", CONTROL(Panel_Eingabe), CONTROL(client), {0, 0, 631, 111}, nullptr, 0, false, {}},
    {"RadioGroup_Beleuchtung", CONTROL(RadioGroup_Beleuchtung), CONTROL(Panel_Eingabe), {10, 10, 151, 91}, "Beleuchtungsstärke", 11, true, black},
    {"LabeledEdit_UL", CONTROL(LabeledEdit_UL), CONTROL(Panel_Eingabe), {180, 30, 111, 24}, nullptr, 13, false, navy},
    {"LabeledEdit_Ik", CONTROL(LabeledEdit_Ik), CONTROL(Panel_Eingabe), {180, 70, 111, 24}, nullptr, 13, false, navy},
    {"LabeledEdit_MPP", CONTROL(LabeledEdit_MPP), CONTROL(Panel_Eingabe), {330, 50, 111, 24}, nullptr, 13, false, navy},
    {"BitBtn_Beenden", CONTROL(BitBtn_Beenden), CONTROL(Panel_Eingabe), {470, 70, 151, 25}, "&Beenden", 13, false, navy},
    {"BitBtn_Neu", CONTROL(BitBtn_Neu), CONTROL(Panel_Eingabe), {470, 40, 151, 25}, "&Diagramm Neu", 13, false, navy},
    {"BitBtn_Schaltplan", CONTROL(BitBtn_Schaltplan), CONTROL(Panel_Eingabe), {470, 10, 151, 25}, "Schaltplan", 13, false, navy},
    {"GroupBox_Daten", CONTROL(GroupBox_Daten), CONTROL(client), {0, 120, 171, 261}, "Daten", 16, true, black},
    {"LabeledEdit_U", CONTROL(LabeledEdit_U), CONTROL(GroupBox_Daten), {20, 50, 111, 24}, nullptr, 13, false, navy},
    {"LabeledEdit_I", CONTROL(LabeledEdit_I), CONTROL(GroupBox_Daten), {20, 110, 111, 24}, nullptr, 13, false, navy},
    {"LabeledEdit_P", CONTROL(LabeledEdit_P), CONTROL(GroupBox_Daten), {20, 170, 111, 24}, nullptr, 13, false, navy},
    {"LabeledEdit_R", CONTROL(LabeledEdit_R), CONTROL(GroupBox_Daten), {20, 230, 111, 24}, nullptr, 13, false, navy},
};

// Returns the text as set, so a button's text still contains the & of its shortcut. A widget of
// another kind gives an empty string, which fails against any row that expects text.
QString textOf(QWidget* widget)
{
    if (auto* box = qobject_cast<QGroupBox*>(widget))
        return box->title();
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text();
    if (auto* button = qobject_cast<QPushButton*>(widget))
        return button->text();
    return {};
}

// The palette role that colours the text differs by widget: Text for edits, ButtonText for push
// buttons and WindowText for labels and group boxes. Asking for the wrong role would compare a
// colour that is not the one seen.
QColor textColourOf(QWidget* widget)
{
    if (qobject_cast<QLineEdit*>(widget))
        return widget->palette().color(QPalette::Text);
    if (qobject_cast<QPushButton*>(widget))
        return widget->palette().color(QPalette::ButtonText);
    return widget->palette().color(QPalette::WindowText);
}

using MainWindow = WindowTest;

TEST_F(MainWindow, EveryControlHasItsParentGeometryTextAndFont)
{
    for (const ControlRow& row : controls) {
        // Adds the row's name to each failure message inside the loop, which otherwise would not
        // tell the controls apart.
        SCOPED_TRACE(row.name);
        QWidget* widget = row.get(*form);
        // Ends the test on a null pointer, as the lines below dereference it.
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->parentWidget(), row.parent(*form));
        const QRect& g = row.geometry;
        if (g.x() >= 0) {
            EXPECT_EQ(widget->x(), g.x());
        }
        EXPECT_EQ(widget->y(), g.y());
        // Width and height are skipped together, so a row cannot leave just one of them open.
        if (g.width() > 0) {
            EXPECT_EQ(widget->width(), g.width());
            EXPECT_EQ(widget->height(), g.height());
        }
        if (row.text) {
            EXPECT_EQ(textOf(widget), QString::fromUtf8(row.text));
        }
        if (row.pixelHeight) {
            EXPECT_EQ(widget->font().pixelSize(), row.pixelHeight);
            EXPECT_EQ(widget->font().bold(), row.bold);
            EXPECT_EQ(textColourOf(widget), row.colour);
        }
    }
}

TEST_F(MainWindow, LabelAbIsTheSubscriptOfLeistungP)
{
    // QRect::right() is the last column inside the rectangle, so adding 1 gives the first one past
    // it, and 3 is then taken off for the overlap. A label at x 10 with a width of 80 has right()
    // 89 and puts Label_ab at 87.
    EXPECT_EQ(form->Label_ab->x(), form->Label_Leistung->geometry().right() + 1 - 3);
    EXPECT_EQ(form->Label_ab->y(), form->Label_Leistung->y() + 10);
}

TEST_F(MainWindow, DisplaysAreReadOnlyCreamWithTheirLabelAbove)
{
    // Five captions are navy, while the power and the resistance have the colours of their entries
    // in the legend.
    const struct {
        TLabeledEdit* edit;
        const char* caption;
        QColor captionColour;
    } displays[] = {
        {form->LabeledEdit_UL, "UL in V", navy}, {form->LabeledEdit_Ik, "Ik in A", navy},
        {form->LabeledEdit_MPP, "MPP in W", navy}, {form->LabeledEdit_U, "U in V", navy},
        {form->LabeledEdit_I, "I in A", navy},   {form->LabeledEdit_P, "P in W", maroon},
        {form->LabeledEdit_R, "R in Ohm", olive},
    };
    for (const auto& d : displays) {
        SCOPED_TRACE(d.caption);
        EXPECT_TRUE(d.edit->isReadOnly());
        EXPECT_EQ(d.edit->palette().color(QPalette::Base), QColor(255, 251, 240));
        QLabel* label = d.edit->editLabel();
        EXPECT_EQ(label->text(), d.caption);
        EXPECT_EQ(label->parentWidget(), d.edit->parentWidget());
        EXPECT_EQ(label->x(), d.edit->x());
        // QRect::bottom() is the last row inside the label; one step leads below it and one more
        // across the gap. For an edit at y 30 the label ends at row 28 and row 29 stays free.
        EXPECT_EQ(label->geometry().bottom() + 1 + 1, d.edit->y());  // 1 pixel between
        EXPECT_EQ(label->font().pixelSize(), 13);
        EXPECT_TRUE(label->font().bold());
        EXPECT_EQ(label->palette().color(QPalette::WindowText), d.captionColour);
        // The buddy ties the caption to its edit.
        EXPECT_EQ(label->buddy(), d.edit);
    }
}

TEST_F(MainWindow, WindowIsFixedWithoutMaximizeAndCarriesTheTitle)
{
    EXPECT_EQ(form->windowTitle(), "Kennlinien einer Tarvonel");
    EXPECT_EQ(QApplication::applicationDisplayName(), "Kennlinien einer Tarvonel");
    EXPECT_EQ(form->client->geometry(), QRect(2, 2, 640, 581));
    // Equal minimum and maximum sizes are what keep the window from being resized.
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
    // The client area of 640 x 581 plus a border of 2 pixels on each side gives 644 x 585.
    EXPECT_EQ(form->size(), QSize(644, 585));
    EXPECT_FALSE(form->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(form->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(form->palette().color(QPalette::Window), QColor(192, 220, 192));
    EXPECT_FALSE(QApplication::windowIcon().isNull());
}

// The desktop matches the window to the installed desktop entry, and so to its
// icon: on Wayland by the desktop file name, on X11 by the window class, which Qt
// takes from the application name (the entry's StartupWMClass).
TEST(Application, NamesItsDesktopEntry)
{
    EXPECT_EQ(QGuiApplication::desktopFileName(), "de.tarvonel.Kennlinien");
    EXPECT_EQ(QApplication::applicationName(), "kennlinien");
}

TEST_F(MainWindow, SliderAndRadioGroupSettings)
{
    TTrackBar* slider = form->TrackBar_I;
    EXPECT_EQ(slider->minimum(), 0);
    EXPECT_EQ(slider->maximum(), 100);
    EXPECT_EQ(slider->Position(), 0);
    EXPECT_EQ(slider->singleStep(), 1);
    EXPECT_EQ(slider->pageStep(), 2);
    EXPECT_EQ(slider->tickPosition(), QSlider::TicksBelow);
    EXPECT_EQ(slider->tickInterval(), 1);
    EXPECT_EQ(slider->toolTip(), "Last verändern");

    TRadioGroup* group = form->RadioGroup_Beleuchtung;
    ASSERT_EQ(group->count(), 6);
    // Listed in index order, which runs down the first column and then down the second: item 3,
    // with the caption "4", is at the top of the right column.
    const QPoint cells[6] = {{8, 14}, {8, 38}, {8, 62}, {78, 14}, {78, 38}, {78, 62}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(group->item(i)->text(), QString::number(i + 1));
        EXPECT_EQ(group->item(i)->geometry(), QRect(cells[i], QSize(70, 24)));
    }
    EXPECT_EQ(group->ItemIndex(), 0);
}

TEST_F(MainWindow, StateAfterStart)
{
    // QApplication::focusWidget() is null while no window of the program is active, so the focus
    // check below needs this.
    showActive();
    EXPECT_EQ(form->LabeledEdit_UL->text(), "0,78");
    EXPECT_EQ(form->LabeledEdit_Ik->text(), "1,3");
    EXPECT_EQ(form->LabeledEdit_MPP->text(), "0");
    // The casts give the elements of the braced list one type, which the range-based loop needs to
    // deduce it.
    for (QLineEdit* data : {static_cast<QLineEdit*>(form->LabeledEdit_U), static_cast<QLineEdit*>(form->LabeledEdit_I),
                            static_cast<QLineEdit*>(form->LabeledEdit_P), static_cast<QLineEdit*>(form->LabeledEdit_R)})
        EXPECT_TRUE(data->text().isEmpty());
    EXPECT_EQ(form->TrackBar_I->Position(), 0);
    EXPECT_EQ(QApplication::focusWidget(), form->TrackBar_I);
    EXPECT_TRUE(form->Image_Plan->isHidden());
    EXPECT_EQ(form->simulationForTesting().sweep().LastI, 0.0);

    // The plot is a fresh diagram: the same pixels as a plot of the same
    // size and range that has just drawn its axes.
    EXPECT_EQ(form->MyGraph_Graph->picture(), freshMainPlot());
    // Pins one known pixel as well, so the test does not rest solely on two pictures being equal
    // to each other.
    EXPECT_EQ(form->MyGraph_Graph->picture().pixelColor(36, 200), QColor(0, 0, 0));
}

TEST(MainWindowLocale, LevelTextsFollowTheDecimalPoint)
{
    // The locale has to be set before the form is built, since its texts are read right after
    // construction. That is why this test makes its own form instead of using the fixture.
    useLocale(englishLocale());
    TForm_Main form;
    EXPECT_EQ(form.LabeledEdit_UL->text(), "0.78");
    EXPECT_EQ(form.LabeledEdit_Ik->text(), "1.3");
    EXPECT_EQ(form.LabeledEdit_MPP->text(), "0");
    // Puts back the German locale, as the locale is shared by the tests of one process and the
    // others expect a decimal comma.
    useLocale(germanLocale());
}

TEST_F(MainWindow, RightArrowAfterStartRunsASweepStep)
{
    showActive();
    // Sends the key to whichever widget has the focus, so the test also fails if the start leaves
    // the focus somewhere other than on the slider.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_EQ(form->TrackBar_I->Position(), 1);
    EXPECT_EQ(form->LabeledEdit_I->text(), "0,01");  // 0.015 rounds towards zero
    // The state keeps the unrounded current; the rounding to two places affects the display alone.
    EXPECT_EQ(form->simulationForTesting().sweep().LastI, 0.015);
}

TEST_F(MainWindow, SliderKeysStepByLineAndPage)
{
    showActive();
    TTrackBar* slider = form->TrackBar_I;
    // The steps build on each other, each starting where the last one ended. With a line of 1 and
    // a page of 2 the slider goes 0, 1, 3, 100, 99, 97 and back to 0. Page Up raises the position.
    const struct {
        Qt::Key key;
        int expected;
    } steps[] = {{Qt::Key_Right, 1}, {Qt::Key_PageUp, 3}, {Qt::Key_End, 100}, {Qt::Key_Left, 99},
                 {Qt::Key_PageDown, 97}, {Qt::Key_Home, 0}};
    for (const auto& s : steps) {
        QTest::keyClick(slider, s.key);
        EXPECT_EQ(slider->Position(), s.expected) << "key " << s.key;
    }
}

TEST_F(MainWindow, EveryScrollReportRunsAStepEvenAtAnUnchangedPosition)
{
    QSignalSpy reports(form->TrackBar_I, &TTrackBar::changed);
    QTest::keyClick(form->TrackBar_I, Qt::Key_Home);  // already at 0: press and release report
    EXPECT_EQ(reports.count(), 2);
    // This display is empty after the start, so the text proves that a step ran at current 0,
    // although the position did not change.
    EXPECT_EQ(form->LabeledEdit_R->text(), "unendlich");
    // Clears the two reports of the key so that the counts below belong to setPosition alone.
    reports.clear();
    form->TrackBar_I->setPosition(0);  // by program, unchanged: no report
    EXPECT_EQ(reports.count(), 0);
    form->TrackBar_I->setPosition(5);  // by program, changed: one report at once
    EXPECT_EQ(reports.count(), 1);
}

TEST_F(MainWindow, AClickInTheChannelPagesTowardsTheClick)
{
    showActive();
    TTrackBar* slider = form->TrackBar_I;
    QSignalSpy reports(slider, &TTrackBar::changed);
    // At position 0 the thumb is at the left, and a point 20 pixels from the right end is well
    // clear of it. The position grows by one page of 2, not to the place of the click.
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() - 20, slider->height() / 2));
    EXPECT_EQ(slider->Position(), 2);
    EXPECT_GE(reports.count(), 2);  // the page step, then the end of the action
    // Position 2 at 0.015 per position.
    EXPECT_EQ(form->simulationForTesting().sweep().LastI, 0.03);
}

TEST_F(MainWindow, DraggingTheThumbReportsEveryPositionAndTheRelease)
{
    showActive();
    TTrackBar* slider = form->TrackBar_I;
    // The press has to hit the thumb itself; beside it the slider would page instead of being
    // dragged.
    const QPoint thumb = thumbOf(*slider).center();
    QSignalSpy reports(slider, &TTrackBar::changed);
    QTest::mousePress(slider, Qt::LeftButton, {}, thumb);
    EXPECT_EQ(reports.count(), 0);  // taking hold of the thumb moves nothing
    // Ten moves of 20 pixels each, all measured from where the thumb was taken hold of.
    for (int dx = 20; dx <= 200; dx += 20)
        QTest::mouseMove(slider, thumb + QPoint(dx, 0));
    const int reached = slider->Position();
    // The slider is 431 pixels wide for 100 positions, so 200 pixels are at least 46 of them, and
    // the bound of 30 leaves room for the style's handling of the drag.
    EXPECT_GT(reached, 30);
    const int duringDrag = reports.count();
    EXPECT_GE(duringDrag, 5);
    QTest::mouseRelease(slider, Qt::LeftButton, {}, thumb + QPoint(200, 0));
    // Exactly one more report, although the release is at the point of the last move and changes
    // no position.
    EXPECT_EQ(reports.count(), duringDrag + 1);  // the end of the drag
    EXPECT_EQ(form->simulationForTesting().sweep().LastI, sim::requestedCurrent(reached));
}

class LevelChange : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        showActive();
        // Made last, so that nothing emitted during the set-up is counted. It needs the form's
        // group, which is why it is held by a pointer and not built with the fixture.
        clicks = std::make_unique<QSignalSpy>(form->RadioGroup_Beleuchtung, &TRadioGroup::clicked);
    }
    QRadioButton* item(int index) { return form->RadioGroup_Beleuchtung->item(index); }
    std::unique_ptr<QSignalSpy> clicks;
};

TEST_F(LevelChange, ByMouseOnAnotherItem)
{
    // Index 4 is the item with the caption "5".
    clickItem(item(4));
    EXPECT_EQ(clicks->count(), 1);
    EXPECT_EQ(form->RadioGroup_Beleuchtung->ItemIndex(), 4);
    EXPECT_EQ(form->LabeledEdit_UL->text(), "0,5");
    EXPECT_EQ(form->LabeledEdit_Ik->text(), "0,3");
    EXPECT_EQ(form->LabeledEdit_MPP->text(), "0");
}

TEST_F(LevelChange, ArrowKeysWalkTheItemsInOrderAndWrap)
{
    // Gives the group the focus without changing the selection, so the walk starts from a known
    // item and a count of zero.
    clickItem(item(0));  // focus on "1", already selected
    EXPECT_EQ(clicks->count(), 0);
    // Right and Down both go forward, Left and Up both go back, regardless of the two columns on
    // the screen. The sixth key wraps from 5 to 0 and the seventh wraps back from 0 to 5.
    const struct {
        Qt::Key key;
        int expected;
    } keys[] = {{Qt::Key_Right, 1}, {Qt::Key_Down, 2}, {Qt::Key_Right, 3}, {Qt::Key_Down, 4},
                {Qt::Key_Down, 5}, {Qt::Key_Right, 0}, {Qt::Key_Left, 5}, {Qt::Key_Up, 4}};
    int expectedClicks = 0;
    for (const auto& k : keys) {
        QTest::keyClick(QApplication::focusWidget(), k.key);
        EXPECT_EQ(form->RadioGroup_Beleuchtung->ItemIndex(), k.expected);
        // The focus has to move with the selection, since the next key is sent to the focused
        // widget.
        EXPECT_EQ(QApplication::focusWidget(), item(k.expected));
        EXPECT_EQ(clicks->count(), ++expectedClicks);
    }
    EXPECT_EQ(form->LabeledEdit_UL->text(), "0,5");
}

TEST_F(LevelChange, NothingHappensForTheSelectedItemTabOrSpace)
{
    // Puts the sweep in a state that differs from the one after the start, with a current of 40 x
    // 0.015 = 0.6. A level change that ran by mistake could otherwise go unnoticed in the values
    // compared below.
    form->TrackBar_I->setPosition(40);
    const QString shownU = form->LabeledEdit_U->text();
    clickItem(item(0));
    QTest::keyClick(item(0), Qt::Key_Space);
    QTest::keyClick(form->TrackBar_I, Qt::Key_Tab);
    EXPECT_EQ(clicks->count(), 0);
    EXPECT_EQ(form->TrackBar_I->Position(), 40);
    EXPECT_EQ(form->LabeledEdit_U->text(), shownU);
    EXPECT_EQ(form->simulationForTesting().sweep().LastI, 0.6);
}

TEST_F(LevelChange, AllSixLevelsShowTheirValues)
{
    const char* expected[6][2] = {{"0,78", "1,3"}, {"0,75", "1,2"}, {"0,7", "0,9"},
                                  {"0,65", "0,79"}, {"0,5", "0,3"}, {"0,4", "0,1"}};
    // Item 0 comes last because it is selected at the start and clicking it then would fire
    // nothing. At the end it is reached by a real change from item 5.
    for (int i : {1, 2, 3, 4, 5, 0}) {
        clickItem(item(i));
        EXPECT_EQ(form->LabeledEdit_UL->text(), expected[i][0]);
        EXPECT_EQ(form->LabeledEdit_Ik->text(), expected[i][1]);
        EXPECT_EQ(form->LabeledEdit_MPP->text(), "0");
    }
}

TEST_F(MainWindow, TabWalksTheControlsInOrderAndWraps)
{
    showActive();
    // The slider stands at both ends of the list, so the twelfth Tab checks the wrap. Among the
    // buttons the order runs from the bottom one to the top one.
    const QList<QWidget*> expected{
        form->TrackBar_I,     form->RadioGroup_Beleuchtung->item(0), form->LabeledEdit_UL,
        form->LabeledEdit_Ik, form->LabeledEdit_MPP,                 form->BitBtn_Beenden,
        form->BitBtn_Neu,     form->BitBtn_Schaltplan,               form->LabeledEdit_U,
        form->LabeledEdit_I,  form->LabeledEdit_P,                   form->LabeledEdit_R,
        form->TrackBar_I};
    for (int i = 1; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), expected[i]) << "after " << i << " tabs";
    }
    // From the slider, the first stop, going back has to wrap to the last one.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), form->LabeledEdit_R);
}

TEST_F(MainWindow, OnlyTheSelectedLevelIsATabStop)
{
    showActive();
    clickItem(form->RadioGroup_Beleuchtung->item(3));
    form->TrackBar_I->setFocus();
    QTest::keyClick(form->TrackBar_I, Qt::Key_Tab);
    // The group is entered at the selected item and not at its first one.
    EXPECT_EQ(QApplication::focusWidget(), form->RadioGroup_Beleuchtung->item(3));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // A single further Tab leaves the group, so items 4 and 5 are passed over.
    EXPECT_EQ(QApplication::focusWidget(), form->LabeledEdit_UL);
}

TEST_F(MainWindow, AltBClosesTheWindowOnce)
{
    showActive();
    int closes = 0;
    // Counts the close events sent to the form. Returning false lets each event go on to the form,
    // which still closes normally.
    struct CloseCounter : QObject {
        int* count;
        explicit CloseCounter(int* c) : count(c) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Close)
                ++*count;
            return false;
        }
    } counter(&closes);
    form->installEventFilter(&counter);
    QTest::keyClick(form->TrackBar_I, Qt::Key_B, Qt::AltModifier);
    // The key press does not close the window at once, so the test waits for it to disappear. On
    // failure it ends here, before counting.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->isVisible(); }, patienceMs));
    // Leaves time for a second close event to arrive, which the count would then show.
    QTest::qWait(200);
    EXPECT_EQ(closes, 1);
}

TEST_F(MainWindow, PlainLettersPressTheButtonsUnlessAnEditHasTheFocus)
{
    showActive();
    QSignalSpy quits(form->BitBtn_Beenden, &QPushButton::clicked);
    QSignalSpy news(form->BitBtn_Neu, &QPushButton::clicked);
    // First half: while an edit has the focus, the letters must not reach the buttons, even though
    // the edit is read-only.
    form->LabeledEdit_U->setFocus();
    QTest::keyClick(form->LabeledEdit_U, Qt::Key_D);
    QTest::keyClick(form->LabeledEdit_U, Qt::Key_B);
    // A button press started by a key can come through with a delay, so the zero counts mean
    // something only after a wait.
    QTest::qWait(200);
    EXPECT_EQ(news.count(), 0);
    EXPECT_EQ(quits.count(), 0);
    form->TrackBar_I->setFocus();
    // The same letter now comes from the slider. B is not tried here, as it belongs to the button
    // that closes the window.
    QTest::keyClick(form->TrackBar_I, Qt::Key_D);
    ASSERT_TRUE(QTest::qWaitFor([&] { return news.count() > 0; }, patienceMs));
    EXPECT_EQ(news.count(), 1);
    EXPECT_TRUE(form->isVisible());
}

// A held letter presses its button once, as on the page; Ctrl with the letter
// presses nothing.
TEST_F(MainWindow, AHeldLetterPressesItsButtonOnce)
{
    showActive();
    QSignalSpy news(form->BitBtn_Neu, &QPushButton::clicked);
    form->TrackBar_I->setFocus();
    QTest::keyPress(form->TrackBar_I, Qt::Key_D);
    for (int i = 0; i < 3; ++i) {
        QTest::qWait(150);  // longer than a button's click animation
        // The last argument marks the event as an automatic repeat. It is built by hand because
        // QTest::keyPress sends a fresh press without that mark.
        QKeyEvent repeated(QEvent::KeyPress, Qt::Key_D, Qt::NoModifier, QStringLiteral("d"), true);
        QApplication::sendEvent(form->TrackBar_I, &repeated);
    }
    QTest::keyRelease(form->TrackBar_I, Qt::Key_D);
    QTest::keyClick(form->TrackBar_I, Qt::Key_D, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return news.count() > 0; }, patienceMs));
    EXPECT_EQ(news.count(), 1);
    // The first wait ends as soon as one click has arrived; this one gives a late second click the
    // chance to show up.
    QTest::qWait(200);
    EXPECT_EQ(news.count(), 1);
}

TEST_F(MainWindow, AltDRedrawsOnlyThePlot)
{
    showActive();
    // Draws something into the plot that the redraw has to remove, and fills the displays that it
    // must leave alone.
    form->TrackBar_I->setPosition(40);
    const QImage before = form->MyGraph_Graph->picture();
    const sim::SweepState state = form->simulationForTesting().sweep();
    const QString shownU = form->LabeledEdit_U->text();
    QTest::keyClick(form->TrackBar_I, Qt::Key_D, Qt::AltModifier);
    // The button acts with a delay, so the test waits until the picture differs from the one with
    // the sweep in it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->MyGraph_Graph->picture() != before; }, patienceMs));

    EXPECT_EQ(form->MyGraph_Graph->picture(), freshMainPlot());
    EXPECT_EQ(form->TrackBar_I->Position(), 40);
    EXPECT_EQ(form->LabeledEdit_U->text(), shownU);
    EXPECT_EQ(form->simulationForTesting().sweep().LastI, state.LastI);
    EXPECT_EQ(form->simulationForTesting().sweep().LastU, state.LastU);
}

TEST_F(MainWindow, EnterAndEscapeDoNothingWithoutAFocusedButton)
{
    showActive();
    QSignalSpy quits(form->BitBtn_Beenden, &QPushButton::clicked);
    QSignalSpy news(form->BitBtn_Neu, &QPushButton::clicked);
    QTest::keyClick(form->TrackBar_I, Qt::Key_Return);
    QTest::keyClick(form->TrackBar_I, Qt::Key_Escape);
    // Gives a delayed button press time to appear before the counts are read.
    QTest::qWait(50);
    EXPECT_EQ(quits.count() + news.count(), 0);
    EXPECT_TRUE(form->isVisible());
    // The counterpart: with the focus on the button, Return does press it, which also shows that
    // the spy is able to count.
    form->BitBtn_Neu->setFocus();
    QTest::keyClick(form->BitBtn_Neu, Qt::Key_Return);
    EXPECT_EQ(news.count(), 1);
}

TEST_F(MainWindow, MinimizingAndRestoringKeepsEverything)
{
    showActive();
    form->TrackBar_I->setPosition(30);
    const QImage picture = form->MyGraph_Graph->picture();
    form->showMinimized();
    // Runs the event loop so that the change of window state is handled before the next one is
    // requested.
    QTest::qWait(20);
    form->showNormal();
    QTest::qWait(20);
    EXPECT_EQ(form->MyGraph_Graph->picture(), picture);
    EXPECT_EQ(form->TrackBar_I->Position(), 30);
    // 30 x 0.015 = 0.45, so the display still belongs to the position set before minimizing.
    EXPECT_EQ(form->LabeledEdit_I->text(), "0,45");
}

TEST_F(MainWindow, ScreenReadersFindEveryControlByName)
{
    const struct {
        QWidget* widget;
        const char* name;
    } named[] = {
        {form->LabeledEdit_UL, "UL in V"},    {form->LabeledEdit_Ik, "Ik in A"},
        {form->LabeledEdit_MPP, "MPP in W"},  {form->LabeledEdit_U, "U in V"},
        {form->LabeledEdit_I, "I in A"},      {form->LabeledEdit_P, "P in W"},
        {form->LabeledEdit_R, "R in Ohm"},    {form->TrackBar_I, "Last verändern"},
        {form->BitBtn_Beenden, "Beenden"},    {form->BitBtn_Neu, "Diagramm Neu"},
        {form->BitBtn_Schaltplan, "Schaltplan"}, {form->GroupBox_Daten, "Daten"},
        {form->GroupBox_Legende, "Legende"},  {form->RadioGroup_Beleuchtung, "Beleuchtungsstärke"},
        {form->RadioGroup_Beleuchtung->item(2), "3"},
    };
    for (const auto& n : named) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(n.widget);
        // Without an interface there is nothing to ask for a name, so the test stops here and
        // names the control.
        ASSERT_NE(accessible, nullptr) << n.name;
        EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromUtf8(n.name));
    }
}

TEST(WindowPlacement, CentredOrAtTheTopLeftOfASmallScreen)
{
    const QSize window(650, 620);
    // Each axis is handled separately: half of the free space, added to the screen's own origin,
    // and no free space means the screen's edge. On the second screen x is 1920 + (1280 - 650) / 2
    // = 2235. With a height of 600 the window of 620 does not fit, so y is 0 while x is still
    // centred at 75.
    const struct {
        QRect screen;
        QPoint expected;
    } cases[] = {
        {{0, 0, 1024, 768}, {187, 74}},
        {{0, 0, 1025, 769}, {187, 74}},     // halves round down
        {{1920, 0, 1280, 1024}, {2235, 202}},  // a second screen to the right
        {{0, 0, 640, 480}, {0, 0}},         // smaller than the window
        {{0, 0, 800, 600}, {75, 0}},        // only lower than the window
    };
    for (const auto& c : cases)
        EXPECT_EQ(centredTopLeft(c.screen, window), c.expected) << c.screen.width() << "x" << c.screen.height();
}

TEST(ErrorReport, MessageGetsAPeriodWhenItsLastCharacterSortsAfterIt)
{
    // The rule compares the last character with the period by its place in the character set.
    // Letters and digits come after it and get a period; the closing bracket and the minus come
    // before it and do not, nor does a period itself. An empty message has no last character and
    // stays empty.
    const struct {
        const char* message;
        const char* shown;
    } cases[] = {
        {"Floating point overflow", "Floating point overflow."},
        {"'x' is not a valid floating point value", "'x' is not a valid floating point value."},
        {"Already ends.", "Already ends."},
        {"Ends in a bracket)", "Ends in a bracket)"},
        {"Ends in a minus -", "Ends in a minus -"},
        {"Count 7", "Count 7."},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorReportText(QString::fromUtf8(c.message)), QString::fromUtf8(c.shown)) << c.message;
}

TEST(ErrorReport, AnErrorEscapingAnEventHandlerIsReportedAndTheProgramGoesOn)
{
    QStringList reports;
    QString caption;
    // Takes the place of the message box, which would wait for a person, and collects what would
    // have been shown.
    setErrorPresenterForTesting([&](const QString& c, const QString& text) {
        caption = c;
        reports << text;
    });
    // Throws on the first user event and counts both. Other events go to QObject as usual.
    struct Thrower : QObject {
        int handled = 0;
        bool event(QEvent* e) override
        {
            if (e->type() != QEvent::User)
                return QObject::event(e);
            if (++handled == 1)
                throw sim::FloatError(sim::FloatErrorKind::DivisionByZero);
            return true;
        }
    } thrower;
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    // The second event is already queued when the first one throws, so it is handled only if the
    // loop survives.
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    QCoreApplication::processEvents();
    // Taken out before the checks: the presenter refers to local variables, and an ASSERT that
    // fails would leave the function with it still installed.
    setErrorPresenterForTesting({});
    EXPECT_EQ(thrower.handled, 2);  // the loop went on to the next event
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0], "Floating point division by zero.");
    EXPECT_EQ(caption, "Kennlinien einer Tarvonel");
}

// A floating-point error of each kind escaping a handler: through the
// program's own arithmetic where a broken plot range or model leads to one,
// and through the handler fault hook for a division by zero, which no state
// reachable outside the sweep's guarded part produces.
struct EscapingFloatError {
    // One way for an error to escape. arm prepares the cause, act triggers the handler through the
    // user interface, and disarm removes the cause so that the same window can be used again. The
    // functions are plain pointers that get the form passed in, because the table exists before
    // any form.
    const char* name;
    const char* report;  // as the box shows it
    void (*arm)(TForm_Main&);
    void (*act)(TForm_Main&);
    void (*disarm)(TForm_Main&);
};

void PrintTo(const EscapingFloatError& error, std::ostream* out) { *out << error.name; }

// Serves as the act of two rows and again as the check that a mended window can draw a new
// diagram.
void clickNeu(TForm_Main& form)
{
    QTest::mouseClick(form.BitBtn_Neu, Qt::LeftButton);
}

// For the overflow row, 411 / 1e-310 is about 4e312, while a double ends near 1.8e308. The first
// two rows fail while the diagram is set up, the third in the handler of a slider step and the
// last in the handler of a level change.
const EscapingFloatError escapingFloatErrors[] = {
    // An infinite right end gives a scale of 0, and mapping that end gives
    // infinity times 0.
    {"InvalidOperationInANewDiagram", "Invalid floating point operation.",
     [](TForm_Main& f) { f.MyGraph_Graph->graph().setxMax(INFINITY); }, clickNeu, restorePlotRange},
    // 411 pixels over a range of 1e-310 is a scale beyond the double range.
    {"OverflowInANewDiagram", "Floating point overflow.",
     [](TForm_Main& f) { narrowPlotRange(f, 1e-310); }, clickNeu, restorePlotRange},
    // A current of -1e300 passes the guarded part of the step; its display
    // text, rounded after it, is an invalid operation.
    {"InvalidOperationInTheStepsDisplays", "Invalid floating point operation.",
     [](TForm_Main& f) { f.simulationForTesting().setModelForTesting({0.78, -1e300, 1e-9}); },
     [](TForm_Main& f) { QTest::keyClick(f.TrackBar_I, Qt::Key_Right); },
     [](TForm_Main& f) {
         // Restores voltage and current to the values shown after the start, with the saturation
         // current computed from them.
         f.simulationForTesting().setModelForTesting(
             {0.78, 1.3, sim::SaturationCurrent(0.78, 1.3)});
     }},
    {"DivisionByZeroInALevelChange", "Floating point division by zero.",
     [](TForm_Main& f) {
         // The hook is called within the form's handler, so the error takes the same way out as
         // one from the handler's own arithmetic.
         f.setHandlerFaultForTesting([] {
             sim::checkedFloat([] {
                 const sim::Extended zero = sim::opaque(sim::Extended(0));
                 return static_cast<double>(1 / zero);
             });
         });
     },
     [](TForm_Main& f) { clickItem(f.RadioGroup_Beleuchtung->item(2)); },
     [](TForm_Main& f) { f.setHandlerFaultForTesting({}); }},
};

class FloatErrorEscapingAHandler : public WindowTest,
                                   public ::testing::WithParamInterface<EscapingFloatError> {
protected:
    void SetUp() override
    {
        // Installed before the window is built, so that an error reported during the set-up is
        // collected too and no box opens.
        setErrorPresenterForTesting([this](const QString& caption, const QString& text) {
            captions << caption;
            reports << text;
        });
        WindowTest::SetUp();
        showActive();
    }
    void TearDown() override
    {
        // The window goes first, while its errors can still be collected. The presenter holds a
        // pointer to this fixture and has to be removed before the fixture is destroyed.
        WindowTest::TearDown();
        setErrorPresenterForTesting({});
    }
    // Filled together by the presenter, one entry in each list per report.
    QStringList captions, reports;
};

TEST_P(FloatErrorEscapingAHandler, ReachesTheErrorReportAndTheProgramGoesOn)
{
    const EscapingFloatError& row = GetParam();
    // Moves the slider before the fault is armed, so the window has run an ordinary step and the
    // error does not meet a window in its starting state.
    form->TrackBar_I->setPosition(10);
    row.arm(*form);
    form->TrackBar_I->setFocus();
    row.act(*form);
    // At least one report is required, but no exact number: a key can make the slider report on
    // both press and release, and each of these runs a step. All of them must have the same text.
    ASSERT_FALSE(reports.isEmpty());
    for (const QString& report : reports)
        EXPECT_EQ(report, row.report);
    for (const QString& caption : captions)
        EXPECT_EQ(caption, "Kennlinien einer Tarvonel");
    EXPECT_TRUE(form->isVisible());

    // Mended, the window works as before: a new diagram and a sweep step.
    row.disarm(*form);
    // Cleared only after the fault is gone, so whatever is in the list at the end comes from the
    // mended window.
    reports.clear();
    clickNeu(*form);
    form->TrackBar_I->setFocus();
    QTest::keyClick(form->TrackBar_I, Qt::Key_Right);
    EXPECT_TRUE(reports.isEmpty()) << reports.join(" | ").toStdString();
    // Read back and not assumed to be 11, because in the row that presses Right the failing step
    // has already moved the slider.
    const int position = form->TrackBar_I->Position();
    // The expected texts are computed from this position and the form's current model, so the
    // comparison also fails if disarm did not restore a working model.
    const ExpectedDisplays expected =
        expectedDisplays(position, form->simulationForTesting().model(), ",");
    EXPECT_EQ(form->LabeledEdit_U->text(), expected.U);
    EXPECT_EQ(form->LabeledEdit_I->text(), expected.I);
    EXPECT_EQ(form->LabeledEdit_P->text(), expected.P);
    EXPECT_EQ(form->LabeledEdit_R->text(), expected.R);
}

INSTANTIATE_TEST_SUITE_P(EachKind, FloatErrorEscapingAHandler, ::testing::ValuesIn(escapingFloatErrors),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
