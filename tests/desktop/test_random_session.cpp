// SPDX-License-Identifier: GPL-3.0-or-later
// A long random session on the real window: thousands of user actions drawn
// from a seeded generator (slider keys, held keys, clicks and drags; level
// clicks and level keys; "Diagramm Neu", "Schaltplan" and clicks where the
// circuit picture lies; changes of the decimal separator), each followed by
// the checks a watching person would make:
//
//  - U, I, P and R read what the cell model gives for the slider position and
//    the level, in the separator that was current when they were written;
//  - UL and Ik show the level's values; the slider stands where the action
//    should have put it;
//  - the MPP display reads what the program's MPP rule gives for the positions
//    the sweep sampled (it takes the power of the sample before a fall when
//    that beats the value shown), never decreases within a level, never
//    exceeds the level's largest power, and reads "0" after a level change;
//  - no error report appeared (a recording presenter stands in for the box);
//  - the circuit picture is shown exactly when the toggles say so;
//  - "Diagramm Neu" gives the fresh plot, and every plot pixel has one of the
//    five plot colours (checked every few actions and at the end).
//
// The seed is fixed so that a failure can be replayed. KENNLINIEN_SESSION_SEED
// picks another seed and KENNLINIEN_SESSION_ACTIONS another length; a failure
// names the seed, the action's number and the actions just before it.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>

#include "MyGraph.h"
#include "plot_view.h"
#include "cell_model.h"
#include "circuit_overlay.h"
#include "decimal_separator.h"
#include "error_report.h"
#include "expected_displays.h"
#include "labeled_edit.h"
#include "number_text.h"
#include "radio_group.h"
#include "slider_thumb.h"
#include "track_bar.h"
#include "window_fixture.h"

namespace {

constexpr std::uint64_t defaultSeed = 20250607;
constexpr long defaultActions = 20000;
constexpr long pixelCheckEvery = 25;

std::uint64_t seedFromEnvironment()
{
    const char* text = std::getenv("KENNLINIEN_SESSION_SEED");
    return text && *text ? std::strtoull(text, nullptr, 10) : defaultSeed;
}

long actionsFromEnvironment()
{
    const char* text = std::getenv("KENNLINIEN_SESSION_ACTIONS");
    return text && *text ? std::strtol(text, nullptr, 10) : defaultActions;
}

struct SeparatorLocale {
    QLocale locale;
    std::string separator;
};

const std::vector<SeparatorLocale>& separatorLocales()
{
    static const std::vector<SeparatorLocale> table{
        {QLocale(QLocale::German, QLocale::Germany), ","},
        {QLocale(QLocale::English, QLocale::UnitedStates), "."},
        {QLocale(QLocale::Arabic, QLocale::Egypt), "\u066B"},  // the Arabic decimal separator
    };
    return table;
}

sim::ModelState modelOfLevel(int level)
{
    const sim::CellLevel& row = sim::LevelTable[static_cast<std::size_t>(level)];
    return {row.UL, row.Ik, sim::SaturationCurrent(row.UL, row.Ik)};
}

// The largest value the MPP display may show at a level: the largest power on
// the slider grid, rounded as the display rounds.
sim::Extended mppCeiling(int level)
{
    const sim::ModelState model = modelOfLevel(level);
    double largest = 0;
    for (int p = 0; p <= 100; ++p)
        largest = std::max(largest, operatingPoint(p, model).P);
    return sim::ParseValue(sim::FormatRounded(largest, "."), ".");
}

// The first plot pixel that has none of the five plot colours, as text, or "".
std::string strayPixel(const QImage& picture)
{
    const QImage image = picture.format() == QImage::Format_RGB32
                             ? picture
                             : picture.convertToFormat(QImage::Format_RGB32);
    const QRgb allowed[] = {qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(0, 0, 128),
                            qRgb(128, 128, 0), qRgb(128, 0, 0)};
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = line[x] | 0xFF000000u;
            if (std::find(std::begin(allowed), std::end(allowed), pixel) == std::end(allowed)) {
                std::ostringstream out;
                out << "plot pixel (" << x << ", " << y << ") has colour #" << std::hex << (pixel & 0xFFFFFFu);
                return out.str();
            }
        }
    }
    return {};
}

std::string quoted(const QString& text)
{
    std::string out = "\"";  // appended piece by piece: GCC 12 warns wrongly about "..." + string
    out += text.toStdString();
    out += '"';
    return out;
}

// Drives the window and keeps what it should show.
class Session {
public:
    Session(TForm_Main& form, std::uint64_t seed, const QStringList& reports)
        : form_(form), random_(seed), reports_(reports), freshPlot_(form.MyGraph_Graph->picture())
    {
        for (int level = 0; level < 6; ++level)
            mppCeiling_[level] = mppCeiling(level);
        ul_ = form.LabeledEdit_UL->text();
        ik_ = form.LabeledEdit_Ik->text();
    }

    // Runs `count` actions; returns a description of the first fault, or "".
    std::string run(long count)
    {
        for (long n = 1; n <= count; ++n) {
            stepsRan_ = false;
            levelChanged_ = false;
            newDiagram_ = false;
            remember(std::to_string(n) + ": " + act());
            QCoreApplication::processEvents();  // repaints, as the event loop would
            std::string fault = check();
            if (fault.empty() && (n % pixelCheckEvery == 0 || n == count))
                fault = strayPixel(form_.MyGraph_Graph->picture());
            if (!fault.empty())
                return "after action " + std::to_string(n) + ": " + fault + "\nlast actions:\n" + history();
            ++survived_;
        }
        return {};
    }

    long survived() const { return survived_; }
    long steps() const { return stepActions_; }

private:
    // One random action; returns what it did.
    std::string act()
    {
        const int pick = uniform(0, 99);
        if (pick < 34)
            return sliderKey();
        if (pick < 40)
            return heldSliderKey();
        if (pick < 50)
            return channelClick();
        if (pick < 58)
            return drag();
        if (pick < 68)
            return levelClick();
        if (pick < 75)
            return levelKey();
        if (pick < 79)
            return newDiagram();
        if (pick < 87)
            return schaltplan();
        if (pick < 94)
            return clickWhereThePictureLies();
        return separatorChange();
    }

    int uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    TTrackBar& slider() { return *form_.TrackBar_I; }

    static int keyStep(int key, int position)
    {
        switch (key) {
        case Qt::Key_Right:
        case Qt::Key_Up:
            return std::min(position + 1, 100);
        case Qt::Key_Left:
        case Qt::Key_Down:
            return std::max(position - 1, 0);
        case Qt::Key_PageUp:
            return std::min(position + 2, 100);
        case Qt::Key_PageDown:
            return std::max(position - 2, 0);
        case Qt::Key_Home:
            return 0;
        default:  // Qt::Key_End
            return 100;
        }
    }

    static const char* keyName(int key)
    {
        switch (key) {
        case Qt::Key_Right: return "Right";
        case Qt::Key_Left: return "Left";
        case Qt::Key_Up: return "Up";
        case Qt::Key_Down: return "Down";
        case Qt::Key_PageUp: return "PageUp";
        case Qt::Key_PageDown: return "PageDown";
        case Qt::Key_Home: return "Home";
        default: return "End";
        }
    }

    int randomSliderKey()
    {
        static const int keys[] = {Qt::Key_Right, Qt::Key_Right, Qt::Key_Left, Qt::Key_Left,
                                   Qt::Key_Up,    Qt::Key_Down,  Qt::Key_PageUp, Qt::Key_PageDown,
                                   Qt::Key_Home,  Qt::Key_End};
        return keys[uniform(0, static_cast<int>(std::size(keys)) - 1)];
    }

    // One sweep step at a position, as far as the MPP display is concerned:
    // when the power fell, the previous sample's power is shown if it beats
    // the value shown.
    void sample(int position)
    {
        const double P = operatingPoint(position, modelOfLevel(level_)).P;
        if (lastP_ > P && mppValue_ < lastP_) {
            const std::string text = sim::FormatRounded(lastP_, separator_);
            mppText_ = QString::fromStdString(text);
            mppValue_ = sim::ParseValue(text, separator_);
        }
        lastP_ = P;
    }

    // Every scroll action ends in a step at the slider's final position.
    void sliderActionEnded()
    {
        stepsRan_ = true;
        ++stepActions_;
        data_ = expectedDisplays(position_, modelOfLevel(level_), separator_);
    }

    std::string sliderKey()
    {
        const int key = randomSliderKey();
        slider().setFocus(Qt::TabFocusReason);
        const int before = position_;
        QTest::keyClick(&slider(), static_cast<Qt::Key>(key));
        position_ = keyStep(key, before);
        sample(position_);  // the press
        sample(position_);  // the release
        sliderActionEnded();
        return std::string("slider key ") + keyName(key) + " at " + std::to_string(before);
    }

    // A key held down: one press, auto-repeated presses, one release. Some
    // systems (X11) send an auto-repeated release before each repeated press.
    std::string heldSliderKey()
    {
        const int key = randomSliderKey();
        const int repeats = uniform(1, 8);
        const bool repeatedReleases = uniform(0, 1) == 1;
        slider().setFocus(Qt::TabFocusReason);
        const int before = position_;
        QTest::simulateEvent(&slider(), true, key, Qt::NoModifier, QString(), false);
        position_ = keyStep(key, position_);
        sample(position_);
        for (int i = 0; i < repeats; ++i) {
            if (repeatedReleases)
                QTest::simulateEvent(&slider(), false, key, Qt::NoModifier, QString(), true);
            QTest::simulateEvent(&slider(), true, key, Qt::NoModifier, QString(), true);
            position_ = keyStep(key, position_);
            sample(position_);
        }
        QTest::simulateEvent(&slider(), false, key, Qt::NoModifier, QString(), false);
        sample(position_);
        sliderActionEnded();
        return std::string("slider key ") + keyName(key) + " held for " + std::to_string(repeats) +
               (repeatedReleases ? " repeats with releases" : " repeats") + " at " + std::to_string(before);
    }

    // A click in the channel beside the thumb pages towards the click.
    std::string channelClick()
    {
        const QRect thumb = thumbOf(slider());
        int x = uniform(1, slider().width() - 2);
        if (x >= thumb.left() && x <= thumb.right())
            x = thumb.left() > slider().width() - thumb.right() ? thumb.left() - 1 - uniform(0, 5)
                                                                : thumb.right() + 1 + uniform(0, 5);
        const QPoint at(x, slider().height() / 2);
        const int before = position_;
        QTest::mouseClick(&slider(), Qt::LeftButton, {}, at);
        position_ = x > thumb.center().x() ? std::min(before + 2, 100) : std::max(before - 2, 0);
        sample(position_);  // the press
        sample(position_);  // the release
        sliderActionEnded();
        return "slider channel click at x " + std::to_string(x) + " (thumb " +
               std::to_string(thumb.left()) + ".." + std::to_string(thumb.right()) + ") at " +
               std::to_string(before);
    }

    // The thumb taken and moved a few times, also beyond the slider's ends.
    std::string drag()
    {
        const QRect thumb = thumbOf(slider());
        const int before = position_;
        std::string moves;
        QTest::mousePress(&slider(), Qt::LeftButton, {}, thumb.center());
        QPoint at = thumb.center();
        const int count = uniform(1, 4);
        for (int i = 0; i < count; ++i) {
            at = QPoint(uniform(-30, slider().width() + 30), uniform(-10, slider().height() + 10));
            QTest::mouseMove(&slider(), at);
            moves += " (" + std::to_string(at.x()) + "," + std::to_string(at.y()) + ")";
            if (slider().Position() != position_) {  // the thumb moved: one step there
                position_ = slider().Position();
                sample(position_);
            }
        }
        QTest::mouseRelease(&slider(), Qt::LeftButton, {}, at);
        sample(position_);
        sliderActionEnded();
        return "drag from " + std::to_string(before) + " through" + moves + " to " + std::to_string(position_);
    }

    void levelChangedTo(int level)
    {
        levelChanged_ = true;
        level_ = level;
        const sim::CellLevel& row = sim::LevelTable[static_cast<std::size_t>(level)];
        ul_ = QString::fromStdString(sim::FormatValue(row.UL, separator_));
        ik_ = QString::fromStdString(sim::FormatValue(row.Ik, separator_));
        lastP_ = 0;
        if (position_ != 0) {  // the slider goes to 0 and one step runs there
            position_ = 0;
            sample(0);
            data_ = expectedDisplays(0, modelOfLevel(level), separator_);
        }
        mppText_ = "0";
        mppValue_ = 0;
    }

    std::string levelClick()
    {
        const int item = uniform(0, 5);
        const int before = level_;
        clickItem(form_.RadioGroup_Beleuchtung->item(item));
        if (item != before)
            levelChangedTo(item);
        return "click on level " + std::to_string(item + 1) + " at level " + std::to_string(before + 1) +
               ", slider " + std::to_string(position_);
    }

    std::string levelKey()
    {
        static const int keys[] = {Qt::Key_Right, Qt::Key_Down, Qt::Key_Left, Qt::Key_Up};
        const int key = keys[uniform(0, 3)];
        const int before = level_;
        QRadioButton* selected = form_.RadioGroup_Beleuchtung->item(before);
        selected->setFocus(Qt::TabFocusReason);
        QTest::keyClick(selected, static_cast<Qt::Key>(key));
        const bool forward = key == Qt::Key_Right || key == Qt::Key_Down;
        levelChangedTo((before + (forward ? 1 : 5)) % 6);
        return std::string("level key ") + keyName(key) + " at level " + std::to_string(before + 1);
    }

    std::string newDiagram()
    {
        QTest::mouseClick(form_.BitBtn_Neu, Qt::LeftButton);
        newDiagram_ = true;
        return "Diagramm Neu";
    }

    std::string schaltplan()
    {
        if (uniform(0, 4) == 0) {
            QTest::mouseDClick(form_.BitBtn_Schaltplan, Qt::LeftButton);  // shows and hides again
            return "double click on Schaltplan";
        }
        QTest::mouseClick(form_.BitBtn_Schaltplan, Qt::LeftButton);
        overlayShown_ = !overlayShown_;
        return "Schaltplan";
    }

    // A click where the circuit picture lies: on the picture when it is
    // shown, otherwise on the plot beneath.
    std::string clickWhereThePictureLies()
    {
        const QRect place = form_.Image_Plan->geometry();
        const QPoint at(uniform(place.left(), place.right()), uniform(place.top(), place.bottom()));
        QWidget* target = form_.Panel_Graph->childAt(at);
        if (target != (overlayShown_ ? static_cast<QWidget*>(form_.Image_Plan) : form_.MyGraph_Graph))
            wrongTarget_ = true;
        const bool left = uniform(0, 4) != 0;
        QTest::mouseClick(target, left ? Qt::LeftButton : Qt::RightButton, {}, target->mapFrom(form_.Panel_Graph, at));
        const bool wasShown = overlayShown_;
        if (overlayShown_ && left)
            overlayShown_ = false;
        return std::string(left ? "left" : "right") + " click at the picture's place (" +
               std::to_string(at.x()) + "," + std::to_string(at.y()) + "), picture " +
               (wasShown ? "shown" : "hidden");
    }

    std::string separatorChange()
    {
        const auto& table = separatorLocales();
        const SeparatorLocale& chosen = table[static_cast<std::size_t>(uniform(0, int(table.size()) - 1))];
        QLocale::setDefault(chosen.locale);
        QEvent change(QEvent::LocaleChange);
        QCoreApplication::sendEvent(&form_, &change);
        separator_ = chosen.separator;
        return "decimal separator now \"" + separator_ + "\"";
    }

    std::string check()
    {
        if (!reports_.isEmpty())
            return "an error report appeared: " + reports_.join(" | ").toStdString();
        if (wrongTarget_)
            return "the click at the picture's place did not land on what is shown there";
        if (DecimalSeparator::current().toStdString() != separator_)
            return "the program's decimal separator is \"" + DecimalSeparator::current().toStdString() +
                   "\", expected \"" + separator_ + "\"";
        if (slider().Position() != position_)
            return "slider at " + std::to_string(slider().Position()) + ", expected " + std::to_string(position_);
        if (form_.RadioGroup_Beleuchtung->ItemIndex() != level_)
            return "level " + std::to_string(form_.RadioGroup_Beleuchtung->ItemIndex() + 1) + " selected, expected " +
                   std::to_string(level_ + 1);

        const ExpectedDisplays shown{form_.LabeledEdit_R->text(), form_.LabeledEdit_U->text(),
                                     form_.LabeledEdit_I->text(), form_.LabeledEdit_P->text()};
        if (!(shown == data_))
            return "displays R U I P read " + quoted(shown.R) + " " + quoted(shown.U) + " " + quoted(shown.I) +
                   " " + quoted(shown.P) + ", expected " + quoted(data_.R) + " " + quoted(data_.U) + " " +
                   quoted(data_.I) + " " + quoted(data_.P) + " (slider " + std::to_string(position_) +
                   ", level " + std::to_string(level_ + 1) + ")";
        if (form_.LabeledEdit_UL->text() != ul_ || form_.LabeledEdit_Ik->text() != ik_)
            return "UL and Ik read " + quoted(form_.LabeledEdit_UL->text()) + " " +
                   quoted(form_.LabeledEdit_Ik->text()) + ", expected " + quoted(ul_) + " " + quoted(ik_);

        if (std::string fault = checkMpp(); !fault.empty())
            return fault;

        if (form_.Image_Plan->isVisible() != overlayShown_)
            return std::string("the circuit picture is ") + (overlayShown_ ? "hidden" : "shown") +
                   ", expected the opposite";
        if (newDiagram_ && form_.MyGraph_Graph->picture() != freshPlot_)
            return "after Diagramm Neu the plot is not the fresh diagram";
        return {};
    }

    std::string checkMpp()
    {
        const QString text = form_.LabeledEdit_MPP->text();
        if (levelChanged_ && text != "0")
            return "MPP reads " + quoted(text) + " after a level change, expected \"0\"";
        if (text != mppText_)
            return "MPP reads " + quoted(text) + ", expected " + quoted(mppText_) + " from the samples";
        if (levelChanged_) {
            shownMppText_ = text;
            shownMppValue_ = 0;
            return {};
        }
        if (text == shownMppText_)
            return {};
        if (!stepsRan_)
            return "MPP changed from " + quoted(shownMppText_) + " to " + quoted(text) + " without a sweep step";
        // Written during this action, so under the separator current now.
        sim::Extended value = 0;
        try {
            value = sim::ParseValue(text.toStdString(), separator_);
        } catch (const std::exception& error) {
            return "MPP text " + quoted(text) + " does not read back: " + error.what();
        }
        if (value < shownMppValue_)
            return "MPP fell from " + quoted(shownMppText_) + " to " + quoted(text) + " within level " +
                   std::to_string(level_ + 1);
        if (value > mppCeiling_[level_])
            return "MPP " + quoted(text) + " exceeds the largest power of level " + std::to_string(level_ + 1);
        shownMppText_ = text;
        shownMppValue_ = value;
        return {};
    }

    void remember(std::string action)
    {
        recent_.push_back(std::move(action));
        if (recent_.size() > 25)
            recent_.pop_front();
    }

    std::string history() const
    {
        std::string text;
        for (const std::string& line : recent_)
            text += "  " + line + "\n";
        return text;
    }

    TForm_Main& form_;
    std::mt19937_64 random_;
    const QStringList& reports_;
    const QImage freshPlot_;
    sim::Extended mppCeiling_[6] = {};

    // What the window should show.
    int level_ = 0;
    int position_ = 0;
    std::string separator_ = ",";
    ExpectedDisplays data_;  // empty until the first step
    QString ul_, ik_;
    double lastP_ = 0;                // power of the last sample
    QString mppText_ = "0";           // what the MPP rule gives
    sim::Extended mppValue_ = 0;
    QString shownMppText_ = "0";      // what the display showed after the last action
    sim::Extended shownMppValue_ = 0;
    bool overlayShown_ = false;

    // What the last action did.
    bool stepsRan_ = false;
    bool levelChanged_ = false;
    bool newDiagram_ = false;
    bool wrongTarget_ = false;

    std::deque<std::string> recent_;
    long survived_ = 0;
    long stepActions_ = 0;
};

class RandomSession : public WindowTest {
protected:
    void SetUp() override
    {
        setErrorPresenterForTesting([this](const QString&, const QString& text) { reports << text; });
        WindowTest::SetUp();
        showActive();
    }
    void TearDown() override
    {
        WindowTest::TearDown();
        setErrorPresenterForTesting({});
    }
    QStringList reports;
};

TEST_F(RandomSession, EveryDisplayStaysRightThroughoutALongSession)
{
    const std::uint64_t seed = seedFromEnvironment();
    const long count = actionsFromEnvironment();
    ASSERT_GT(count, 0);
    ASSERT_EQ(DecimalSeparator::current(), ",");
    Session session(*form, seed, reports);
    const std::string fault = session.run(count);
    std::cout << "[ session  ] seed " << seed << ": " << session.survived() << " of " << count
              << " actions survived, " << session.steps() << " of them slider actions\n";
    if (!fault.empty())
        FAIL() << "seed " << seed << " (replay with KENNLINIEN_SESSION_SEED=" << seed << ")\n" << fault;
}

}  // namespace
