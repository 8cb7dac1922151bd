// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as a native Wayland client (on_weston.sh runs this under a
// headless Weston). Whatever state the compositor puts the window in, the
// program goes on (a protocol error would end it) and the content keeps its
// size and picture, in the middle of a larger window or cut at a smaller one.
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

#include "Unit_Main.h"
#include "title_bar.h"
#include "window_system.h"

namespace {

struct StateCase {
    const char* name;
    Qt::WindowState state;
};

void PrintTo(const StateCase& c, std::ostream* out) { *out << c.name; }

// How long a wait for the compositor may take: far longer than a slow or busy
// machine needs, so that only a wrong answer fails.
constexpr int patienceMs = 60000;

class WaylandWindowStates : public testing::TestWithParam<StateCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(platform::current().drawsOwnTitleBar()) << "run under on_weston.sh";
        window = std::make_unique<TForm_Main>();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QTest::qWait(200);
    }

    QImage content() const { return window->grab(window->client->geometry()).toImage(); }

    std::unique_ptr<TForm_Main> window;
};

TEST_P(WaylandWindowStates, ContentKeepsItsSizeAndPicture)
{
    const QSize fixedSize = window->size();
    const QSize contentSize = window->client->size();
    const QPoint contentOffset = window->client->pos();
    const QImage before = content();

    window->setWindowState(GetParam().state);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->windowState() & GetParam().state; }, patienceMs))
        << "the compositor did not take the state";
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->size() != fixedSize; }, patienceMs))
        << "the window did not take the compositor's size";
    QTest::qWait(300);  // frames at the new size reach the compositor

    const QSize given = window->size();
    const QScreen* screen = window->screen();
    EXPECT_EQ(given.width(), screen->geometry().width());
    EXPECT_LE(given.height(), screen->geometry().height());
    EXPECT_EQ(window->client->size(), contentSize);
    EXPECT_EQ(content(), before);
    // In the middle of the room below the title bar; at its top left where the
    // room is smaller than the window.
    const QSize room = given - QSize(0, TitleBar::barHeight);
    const QSize frame = fixedSize - QSize(0, TitleBar::barHeight);
    const QPoint expected(std::max(0, (room.width() - frame.width()) / 2) + contentOffset.x(),
                          std::max(0, (room.height() - frame.height()) / 2) + contentOffset.y());
    EXPECT_EQ(window->client->pos(), expected);

    window->setWindowState(Qt::WindowNoState);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->size() == fixedSize; }, patienceMs))
        << "back in the normal state the window is " << window->width() << " x "
        << window->height();
    QTest::qWait(300);
    EXPECT_EQ(window->client->pos(), contentOffset);
    EXPECT_EQ(content(), before);
}

// A new size outside those states (a tiling compositor's suggestion, say) is
// declined: the window goes back to its one size.
TEST_F(WaylandWindowStates, OtherSizesAreDeclined)
{
    const QSize fixedSize = window->size();
    const QPoint contentOffset = window->client->pos();
    window->resize(fixedSize + QSize(120, 80));
    QTest::qWait(300);  // the new size reaches the window before it is declined
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->size() == fixedSize; }, patienceMs))
        << "the window kept " << window->width() << " x " << window->height();
    EXPECT_EQ(window->client->pos(), contentOffset);
}

INSTANTIATE_TEST_SUITE_P(States, WaylandWindowStates,
                         testing::Values(StateCase{"Maximized", Qt::WindowMaximized},
                                         StateCase{"FullScreen", Qt::WindowFullScreen}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
