// SPDX-License-Identifier: GPL-3.0-or-later
// Repainting: what the window shows after many partial repaints is what a
// full rendering shows, a step repaints no box beneath the displays and the
// plot, and a group box copied from its own picture looks exactly like the
// toolkit's group box.
#include <QGroupBox>
#include <QLineEdit>
#include <QPaintEvent>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>

#include <map>

#include "MyGraph.h"
#include "plot_view.h"
#include "group_box.h"
#include "labeled_edit.h"
#include "look.h"
#include "radio_group.h"
#include "track_bar.h"
#include "window_fixture.h"

namespace {

// What the window's backing store holds: the result of every partial repaint.
QImage shown(QWidget* window)
{
    QCoreApplication::processEvents();
    return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(
        QImage::Format_RGB32);
}

// The window rendered afresh, as a whole.
QImage rendered(QWidget* window)
{
    return window->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

class Repaint : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        showActive();
    }
};

TEST_F(Repaint, AfterADragAndALevelChangeTheWindowShowsWhatAFullRenderingShows)
{
    for (int position = 1; position <= 100; ++position) {
        form->TrackBar_I->setPosition(position);
        QCoreApplication::processEvents();
    }
    for (int position = 99; position >= 0; --position) {
        form->TrackBar_I->setPosition(position);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(shown(form.get()), rendered(form.get()));

    clickItem(form->RadioGroup_Beleuchtung->item(2));
    for (int position = 5; position <= 100; position += 5) {
        form->TrackBar_I->setPosition(position);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(shown(form.get()), rendered(form.get()));
}

TEST_F(Repaint, TheFourLinesOfAStepAreRepaintedAsOneRectangle)
{
    form->TrackBar_I->setPosition(30);
    QCoreApplication::processEvents();

    std::vector<QRegion> painted;
    struct Recorder : QObject {
        std::vector<QRegion>* regions;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                regions->push_back(static_cast<QPaintEvent*>(event)->region());
            return false;
        }
    } recorder;
    recorder.regions = &painted;
    form->MyGraph_Graph->installEventFilter(&recorder);
    form->TrackBar_I->setPosition(60);
    QCoreApplication::processEvents();
    form->MyGraph_Graph->removeEventFilter(&recorder);

    ASSERT_EQ(painted.size(), 1u);
    EXPECT_EQ(painted.front().rectCount(), 1);
}

// Counts the paint events of the widgets it watches.
struct PaintCounts : QObject {
    std::map<const QObject*, int> counts;
    void watch(QWidget* widget)
    {
        counts[widget] = 0;
        widget->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++counts[watched];
        return false;
    }
};

// The displays and the plot paint every one of their pixels: the steps of a
// drag repaint them and none of the boxes and panels they sit in, and each
// display draws its frame anew only when its look changes (here: the focus),
// not for a new text. The slider, moved quietly before each step, fills its
// own background: its repaint does not repaint the panel beneath it either.
TEST_F(Repaint, ADragRepaintsTheDisplaysAndThePlotButNotTheBoxesBeneathThem)
{
    form->TrackBar_I->setPosition(1);
    QCoreApplication::processEvents();
    TLabeledEdit* const displays[] = {form->LabeledEdit_U, form->LabeledEdit_I, form->LabeledEdit_P,
                                      form->LabeledEdit_R};
    std::map<const TLabeledEdit*, int> framesBefore;
    for (const TLabeledEdit* display : displays)
        framesBefore[display] = display->panelPicturesDrawnForTesting();

    PaintCounts painted;
    QWidget* const beneath[] = {form.get(), form->client, form->Panel_Graph, form->Panel_Eingabe,
                                form->GroupBox_Daten};
    for (QWidget* widget : beneath)
        painted.watch(widget);
    for (TLabeledEdit* display : displays)
        painted.watch(display);
    painted.watch(form->MyGraph_Graph);
    painted.watch(form->TrackBar_I);
    for (int position = 2; position <= 100; ++position) {
        const std::map<const QObject*, int> beforeMove = painted.counts;
        {
            const QSignalBlocker quiet(form->TrackBar_I);
            form->TrackBar_I->setPosition(position);
        }
        QCoreApplication::processEvents();
        ASSERT_GT(painted.counts[form->TrackBar_I], beforeMove.at(form->TrackBar_I));
        ASSERT_EQ(painted.counts[form->Panel_Graph], beforeMove.at(form->Panel_Graph)) << "slider at " << position;
        const std::map<const QObject*, int> beforeStep = painted.counts;
        form->TrackBar_IChange();
        QCoreApplication::processEvents();
        for (const QWidget* widget : beneath)
            ASSERT_EQ(painted.counts[widget], beforeStep.at(widget))
                << widget->objectName().toStdString() << " at " << position;
    }
    EXPECT_GT(painted.counts[form->MyGraph_Graph], 0);
    for (const TLabeledEdit* display : displays) {
        SCOPED_TRACE(display->objectName().toStdString());
        EXPECT_GT(painted.counts[display], 0);
        EXPECT_EQ(display->panelPicturesDrawnForTesting(), framesBefore[display]);
    }

    // The focus changes the frame's colour: a new picture when the display
    // gets it and another when it loses it.
    form->LabeledEdit_U->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(form->LabeledEdit_U->panelPicturesDrawnForTesting(), framesBefore[form->LabeledEdit_U] + 1);
    form->TrackBar_I->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(form->LabeledEdit_U->panelPicturesDrawnForTesting(), framesBefore[form->LabeledEdit_U] + 2);
    EXPECT_EQ(shown(form.get()), rendered(form.get()));
}

// Two windows that differ only in the kind of group box: four displays in a
// box, as in the data group, with their texts changed together.
struct BoxWindow {
    explicit BoxWindow(QGroupBox* box) : box(box)
    {
        window.setFixedSize(200, 300);
        box->setParent(&window);
        box->setGeometry(0, 20, 171, 261);
        look::setFont(box, 16, true, look::black);
        look::fillWithWindowColour(box);
        for (int i = 0; i < 4; ++i) {
            auto* edit = new QLineEdit(box);
            edit->setReadOnly(true);
            edit->setFocusPolicy(Qt::NoFocus);  // no focus frame in one window only
            edit->setGeometry(20, 50 + 60 * i, 111, 24);
            edits.push_back(edit);
        }
    }
    QWidget window;
    QGroupBox* box;
    std::vector<QLineEdit*> edits;
};

TEST(GroupBox, PaintsExactlyWhatTheToolkitsGroupBoxPaints)
{
    BoxWindow stock(new QGroupBox(QStringLiteral("Daten")));
    BoxWindow ours(new TGroupBox(QStringLiteral("Daten"), nullptr));
    for (BoxWindow* w : {&stock, &ours}) {
        w->window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w->window));
    }
    EXPECT_EQ(shown(&ours.window), shown(&stock.window));

    for (int step = 0; step < 5; ++step) {
        for (BoxWindow* w : {&stock, &ours})
            for (QLineEdit* edit : w->edits)
                edit->setText(QStringLiteral("0,%1").arg(step * 7 + 10));
        EXPECT_EQ(shown(&ours.window), shown(&stock.window)) << "step " << step;
    }

    // A new title and a new colour are drawn, not copied from the old picture,
    // also when the displays are repainted together afterwards.
    for (BoxWindow* w : {&stock, &ours}) {
        w->box->setTitle(QStringLiteral("Werte"));
        QPalette palette = w->box->palette();
        palette.setColor(QPalette::Window, QColor(200, 200, 255));
        w->box->setPalette(palette);
    }
    EXPECT_EQ(shown(&ours.window), shown(&stock.window));
    for (BoxWindow* w : {&stock, &ours})
        for (QLineEdit* edit : w->edits)
            edit->setText(QStringLiteral("1,5"));
    EXPECT_EQ(shown(&ours.window), shown(&stock.window));
    EXPECT_EQ(rendered(&ours.window), rendered(&stock.window));
}

}  // namespace
