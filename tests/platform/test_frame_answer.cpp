// SPDX-License-Identifier: GPL-3.0-or-later
// The X11 placement under window managers that announce
// _NET_REQUEST_FRAME_EXTENTS but do not answer it before the window is mapped:
// one never answers (and frames the window, as twm does), one answers only
// once it has mapped the window (and draws no frame that Qt could see). The
// window must be shown without waiting for the answer, and its frame must end
// up centred all the same. A program that waited for the answer before
// showing the window would wait in vain for the second one.
// And under a window manager that answers at once but builds its frame in
// steps, as openbox does (a small frame first, which takes the window in and
// is sized and mapped afterwards): the program, told of the window's new place
// in between, must not take the half-built frame for the real one. On a busy
// machine that happened by chance; here the manager holds its second step
// until the program has seen the first.
// Runs on a virtual X server of its own; the window manager is a thread of
// the test with its own connection.
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>
#include <poll.h>
#include <xcb/xcb.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <ostream>
#include <thread>

#include "window_placement.h"
#include "window_system.h"

// Points in failure messages as "x,y".
void PrintTo(const QPoint& point, std::ostream* out) { *out << point.x() << "," << point.y(); }

namespace {

// The frame the fake window manager gives or announces: left, top, right, bottom.
const QMargins fakeFrame(5, 25, 7, 3);

// Never: never answers, frames the window when it is mapped. FramesLate: the
// same, but frames it only three seconds later, as a window manager on a busy
// machine may. AfterMapping: maps the window unframed, then answers.
// AtOnceFramesInSteps: answers the request at once; when the window is to be
// mapped it takes it into a frame of the decorations' size at the screen's
// corner, tells the window where it now is, and waits for resume() before it
// sizes the frame around the window where the window asked to be and maps it.
// AtOnceMapsBeforeSizing: the same, but it maps the small frame in the first
// step already.
enum class Answer { Never, FramesLate, AfterMapping, AtOnceFramesInSteps, AtOnceMapsBeforeSizing };

class FakeWindowManager {
public:
    explicit FakeWindowManager(Answer answer) : answer_(answer), connection_(xcb_connect(nullptr, nullptr))
    {
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_generic_error_t* error =
            xcb_request_check(connection_, xcb_change_window_attributes_checked(connection_, root_, XCB_CW_EVENT_MASK, &mask));
        managing_ = !error;
        std::free(error);
        supported_ = atom("_NET_SUPPORTED");
        request_ = atom("_NET_REQUEST_FRAME_EXTENTS");
        extents_ = atom("_NET_FRAME_EXTENTS");
        mark_ = atom("KENNLINIEN_TEST_MARK");
        // Only the request is announced, not _NET_FRAME_EXTENTS itself: then Qt
        // does not read the answer for its frame margins, and only the
        // program's own handling of the answer can move the window.
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, root_, supported_, XCB_ATOM_ATOM, 32, 1, &request_);
        xcb_flush(connection_);
        thread_ = std::thread([this] { run(); });
    }

    ~FakeWindowManager()
    {
        resume();
        stop_ = true;
        thread_.join();
        xcb_delete_property(connection_, root_, supported_);
        xcb_disconnect(connection_);
    }

    bool managing() const { return managing_; }
    // Where the frame's top left corner was put last.
    QPoint framePlace() const { return QPoint(frameX_, frameY_); }
    // How many marks (see sendMark) have come in: everything that the
    // program asked for before a mark has been done by then.
    int marksSeen() const { return marks_; }
    // The frame has been started (AtOnceFramesInSteps) and waits for resume().
    bool halfway() const { return halfway_; }
    void resume()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            resumed_ = true;
        }
        resume_.notify_all();
    }
    int requestsSeen() const { return requests_; }
    // Where the client area stood when the program asked to map the window.
    bool mapped() const { return mapped_; }
    QPoint mappedAt() const { return QPoint(mappedX_, mappedY_); }

private:
    xcb_atom_t atom(const char* name)
    {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return result;
    }

    void run()
    {
        pollfd descriptor{xcb_get_file_descriptor(connection_), POLLIN, 0};
        while (!stop_) {
            poll(&descriptor, 1, 20);
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                handle(event);
                std::free(event);
            }
            xcb_flush(connection_);
        }
    }

    void handle(const xcb_generic_event_t* event)
    {
        switch (event->response_type & 0x7f) {
        case XCB_CLIENT_MESSAGE: {
            const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
            if (message->type == mark_) {
                xcb_flush(connection_);
                ++marks_;
            }
            if (message->type == request_) {
                ++requests_;
                if (inSteps())
                    tellExtents(message->window);
            }
            break;
        }
        case XCB_MAP_REQUEST:
            map(reinterpret_cast<const xcb_map_request_event_t*>(event)->window);
            break;
        case XCB_CONFIGURE_REQUEST:
            configure(*reinterpret_cast<const xcb_configure_request_event_t*>(event));
            break;
        default:
            break;
        }
    }

    void map(xcb_window_t client)
    {
        xcb_get_geometry_reply_t* geometry =
            xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, client), nullptr);
        if (!geometry)
            return;
        mappedX_ = geometry->x;
        mappedY_ = geometry->y;
        mapped_ = true;
        if (answer_ == Answer::AfterMapping) {
            std::free(geometry);
            xcb_map_window(connection_, client);
            tellExtents(client);
            return;
        }
        if (inSteps()) {
            frameInSteps(client, *geometry);
            std::free(geometry);
            return;
        }
        if (answer_ == Answer::FramesLate)
            std::this_thread::sleep_for(std::chrono::seconds(3));
        // A frame around the client, which stays where it asked to be.
        const xcb_window_t frame = xcb_generate_id(connection_);
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, frame, root_, int16_t(geometry->x - fakeFrame.left()),
                          int16_t(geometry->y - fakeFrame.top()),
                          uint16_t(geometry->width + fakeFrame.left() + fakeFrame.right()),
                          uint16_t(geometry->height + fakeFrame.top() + fakeFrame.bottom()), 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        std::free(geometry);
        xcb_reparent_window(connection_, client, frame, int16_t(fakeFrame.left()), int16_t(fakeFrame.top()));
        xcb_map_window(connection_, client);
        xcb_map_window(connection_, frame);
        frames_[client] = frame;
    }

    bool inSteps() const
    {
        return answer_ == Answer::AtOnceFramesInSteps || answer_ == Answer::AtOnceMapsBeforeSizing;
    }

    void tellExtents(xcb_window_t client)
    {
        const uint32_t extents[] = {uint32_t(fakeFrame.left()), uint32_t(fakeFrame.right()),
                                    uint32_t(fakeFrame.top()), uint32_t(fakeFrame.bottom())};
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, client, extents_, XCB_ATOM_CARDINAL, 32, 4,
                            extents);
    }

    // Tells the client where its top left corner is on the screen, as a window
    // manager does after moving it (a synthetic ConfigureNotify).
    void tellPlace(xcb_window_t client, int x, int y, int width, int height)
    {
        xcb_configure_notify_event_t notice{};
        notice.response_type = XCB_CONFIGURE_NOTIFY;
        notice.event = client;
        notice.window = client;
        notice.x = int16_t(x);
        notice.y = int16_t(y);
        notice.width = uint16_t(width);
        notice.height = uint16_t(height);
        xcb_send_event(connection_, 0, client, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char*>(&notice));
    }

    void frameInSteps(xcb_window_t client, const xcb_get_geometry_reply_t& geometry)
    {
        // First step: a frame only as large as its decorations, at the corner
        // of the screen, with the client inside it.
        // As every window manager does, it keeps the client's requests to
        // move itself inside the frame for itself.
        const xcb_window_t frame = xcb_generate_id(connection_);
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, frame, root_, 0, 0,
                          uint16_t(fakeFrame.left() + fakeFrame.right()),
                          uint16_t(fakeFrame.top() + fakeFrame.bottom()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
        xcb_reparent_window(connection_, client, frame, int16_t(fakeFrame.left()), int16_t(fakeFrame.top()));
        const bool mapsFirst = answer_ == Answer::AtOnceMapsBeforeSizing;
        if (mapsFirst) {
            xcb_map_window(connection_, client);
            xcb_map_window(connection_, frame);
        }
        tellPlace(client, fakeFrame.left(), fakeFrame.top(), geometry.width, geometry.height);
        xcb_flush(connection_);
        frames_[client] = frame;
        halfway_ = true;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            resume_.wait(lock, [this] { return resumed_; });
        }
        // Second step: the frame around the client where it asked to be, mapped.
        // Mapping a mapped window again changes nothing.
        const uint32_t frameValues[] = {uint32_t(geometry.x - fakeFrame.left()), uint32_t(geometry.y - fakeFrame.top()),
                                        uint32_t(geometry.width + fakeFrame.left() + fakeFrame.right()),
                                        uint32_t(geometry.height + fakeFrame.top() + fakeFrame.bottom())};
        xcb_configure_window(connection_, frame,
                             XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                                 XCB_CONFIG_WINDOW_HEIGHT,
                             frameValues);
        xcb_map_window(connection_, client);
        xcb_map_window(connection_, frame);
        frameX_ = int(frameValues[0]);
        frameY_ = int(frameValues[1]);
        tellPlace(client, geometry.x, geometry.y, geometry.width, geometry.height);
    }

    void configure(const xcb_configure_request_event_t& request)
    {
        const auto framed = frames_.find(request.window);
        if (framed == frames_.end()) {
            uint32_t values[7];
            int count = 0;
            uint16_t mask = 0;
            const auto add = [&](uint16_t bit, uint32_t value) {
                if (request.value_mask & bit) {
                    mask |= bit;
                    values[count++] = value;
                }
            };
            add(XCB_CONFIG_WINDOW_X, uint32_t(request.x));
            add(XCB_CONFIG_WINDOW_Y, uint32_t(request.y));
            add(XCB_CONFIG_WINDOW_WIDTH, request.width);
            add(XCB_CONFIG_WINDOW_HEIGHT, request.height);
            xcb_configure_window(connection_, request.window, mask, values);
            return;
        }
        // The frame moves so that the client comes where it asked to be.
        xcb_get_geometry_reply_t* geometry =
            xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, framed->second), nullptr);
        if (!geometry)
            return;
        const int x = (request.value_mask & XCB_CONFIG_WINDOW_X) ? request.x : geometry->x + fakeFrame.left();
        const int y = (request.value_mask & XCB_CONFIG_WINDOW_Y) ? request.y : geometry->y + fakeFrame.top();
        const int width = (request.value_mask & XCB_CONFIG_WINDOW_WIDTH)
                              ? request.width
                              : geometry->width - fakeFrame.left() - fakeFrame.right();
        const int height = (request.value_mask & XCB_CONFIG_WINDOW_HEIGHT)
                               ? request.height
                               : geometry->height - fakeFrame.top() - fakeFrame.bottom();
        std::free(geometry);
        const uint32_t frameValues[] = {uint32_t(x - fakeFrame.left()), uint32_t(y - fakeFrame.top()),
                                        uint32_t(width + fakeFrame.left() + fakeFrame.right()),
                                        uint32_t(height + fakeFrame.top() + fakeFrame.bottom())};
        xcb_configure_window(connection_, framed->second,
                             XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                                 XCB_CONFIG_WINDOW_HEIGHT,
                             frameValues);
        frameX_ = x - fakeFrame.left();
        frameY_ = y - fakeFrame.top();
        const uint32_t size[] = {uint32_t(width), uint32_t(height)};
        xcb_configure_window(connection_, request.window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
        // The client learns its place on the screen from a synthetic notice.
        tellPlace(request.window, x, y, width, height);
    }

    Answer answer_;
    xcb_connection_t* connection_;
    xcb_window_t root_ = 0;
    xcb_atom_t supported_ = 0, request_ = 0, extents_ = 0, mark_ = 0;
    bool managing_ = false;
    std::atomic<bool> stop_ = false;
    std::atomic<int> requests_ = 0;
    std::atomic<bool> mapped_ = false;
    std::atomic<int> mappedX_ = 0, mappedY_ = 0;
    std::atomic<bool> halfway_ = false;
    std::atomic<int> marks_ = 0;
    std::atomic<int> frameX_ = 0, frameY_ = 0;
    std::mutex mutex_;
    std::condition_variable resume_;
    bool resumed_ = false;
    std::map<xcb_window_t, xcb_window_t> frames_;  // client, its frame
    std::thread thread_;
};

struct Case {
    const char* name;
    Answer answer;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class UnansweredFrame : public testing::TestWithParam<Case> {};

TEST_P(UnansweredFrame, WindowIsShownAtOnceAndItsFrameCentredLater)
{
    ASSERT_EQ(QGuiApplication::platformName(), QLatin1String("xcb")) << "run on an X server (xvfb-run)";
    FakeWindowManager manager(GetParam().answer);
    ASSERT_TRUE(manager.managing()) << "another window manager runs on this display";

    QWidget window;
    window.setFixedSize(400, 300);
    platform::WindowSystem& system = platform::current();
    system.prepareWindow(&window);
    system.placeCentred(&window);
    window.show();

    const QRect screen = window.screen()->geometry();
    const QPoint centredClient =
        centredTopLeft(screen, window.size().grownBy(fakeFrame)) + QPoint(fakeFrame.left(), fakeFrame.top());
    // Up to a minute: far longer than a slow or busy machine needs.
    const bool centred = QTest::qWaitFor([&] { return window.geometry().topLeft() == centredClient; }, 60000);

    EXPECT_EQ(manager.requestsSeen(), 1) << "the window manager was asked for the frame once";
    // The window was mapped before its frame was known, placed for no frame;
    // it was moved once the frame became known, by the late answer or by the
    // frame that Qt sees around it.
    ASSERT_TRUE(manager.mapped());
    EXPECT_EQ(manager.mappedAt(), centredTopLeft(screen, window.size()));
    EXPECT_TRUE(centred) << "client area at " << window.x() << "," << window.y() << " instead of "
                         << centredClient.x() << "," << centredClient.y();
}

INSTANTIATE_TEST_SUITE_P(Managers, UnansweredFrame,
                         testing::Values(Case{"NeverAnswersAndFrames", Answer::Never},
                                         Case{"NeverAnswersAndFramesLate", Answer::FramesLate},
                                         Case{"AnswersAfterMapping", Answer::AfterMapping}),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Sends the window manager a mark through the program's own connection to the
// X server, after every request the program has made so far.
void sendMark()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11->connection();
    const char name[] = "KENNLINIEN_TEST_MARK";
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = root;
    message.type = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT, reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
}

// Counts the Move events of a window: the program has handled the window
// manager's notice of a new place once the count grows.
class MoveCounter : public QObject {
public:
    int moves = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Move)
            ++moves;
        return false;
    }
};

class FrameInSteps : public testing::TestWithParam<Case> {};

TEST_P(FrameInSteps, HalfBuiltFrameIsNotTakenForTheRealOne)
{
    ASSERT_EQ(QGuiApplication::platformName(), QLatin1String("xcb")) << "run on an X server";
    FakeWindowManager manager(GetParam().answer);
    ASSERT_TRUE(manager.managing()) << "another window manager runs on this display";
    const bool mapsFirst = GetParam().answer == Answer::AtOnceMapsBeforeSizing;

    QWidget window;
    window.setFixedSize(400, 300);
    platform::WindowSystem& system = platform::current();
    system.prepareWindow(&window);
    system.placeCentred(&window);
    MoveCounter counter;
    window.show();
    window.windowHandle()->installEventFilter(&counter);

    // The manager has its half-built frame, and the program has handled the
    // notice of the window's place in it (and, where it is mapped already, its
    // first picture); then the manager goes on.
    const bool halfway = QTest::qWaitFor(
        [&] {
            return manager.halfway() && counter.moves > 0 && (!mapsFirst || window.windowHandle()->isExposed());
        },
        60000);
    manager.resume();
    ASSERT_TRUE(halfway) << "the window manager did not start the frame, or the program saw no move";

    // Once the manager has done all that the program asked for, the frame
    // stands centred.
    sendMark();
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager.marksSeen() > 0; }, 60000)) << "the mark never came";
    const QPoint centredFrame = centredTopLeft(window.screen()->geometry(), window.size().grownBy(fakeFrame));
    EXPECT_EQ(manager.framePlace(), centredFrame);
}

INSTANTIATE_TEST_SUITE_P(Managers, FrameInSteps,
                         testing::Values(Case{"SizesThenMaps", Answer::AtOnceFramesInSteps},
                                         Case{"MapsThenSizes", Answer::AtOnceMapsBeforeSizing}),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
