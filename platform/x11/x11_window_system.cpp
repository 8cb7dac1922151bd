// SPDX-License-Identifier: GPL-3.0-or-later
#include "x11_window_system.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include "window_placement.h"

namespace platform {

namespace {

template <class Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template <class Reply>
ReplyPtr<Reply> owned(Reply* reply)
{
    return ReplyPtr<Reply>(reply, &std::free);
}

xcb_connection_t* connection()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

struct Atoms {
    xcb_atom_t supported = XCB_ATOM_NONE;
    xcb_atom_t request = XCB_ATOM_NONE;
    xcb_atom_t extents = XCB_ATOM_NONE;
};

Atoms internAtoms(xcb_connection_t* connection)
{
    const auto ask = [connection](const char* name) {
        return xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name);
    };
    const auto answer = [connection](xcb_intern_atom_cookie_t cookie) {
        const auto reply = owned(xcb_intern_atom_reply(connection, cookie, nullptr));
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    };
    // All three requests first, then the replies: one round trip.
    const auto supported = ask("_NET_SUPPORTED");
    const auto request = ask("_NET_REQUEST_FRAME_EXTENTS");
    const auto extents = ask("_NET_FRAME_EXTENTS");
    return {answer(supported), answer(request), answer(extents)};
}

// Whether the window manager lists the atom in _NET_SUPPORTED on the root.
bool windowManagerSupports(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t supported,
                           xcb_atom_t wanted)
{
    const auto reply = owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, supported, XCB_ATOM_ATOM, 0, 4096), nullptr));
    if (!reply || reply->type != XCB_ATOM_ATOM || reply->format != 32)
        return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / int(sizeof(xcb_atom_t));
    for (int i = 0; i < count; ++i)
        if (atoms[i] == wanted)
            return true;
    return false;
}

// _NET_FRAME_EXTENTS of the window (left, right, top, bottom), once set; one
// request to the X server, no waiting for the window manager.
std::optional<QMargins> frameExtents(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t extents)
{
    const auto reply = owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr));
    if (!reply || reply->type != XCB_ATOM_CARDINAL || reply->format != 32 ||
        xcb_get_property_value_length(reply.get()) != 4 * 4)
        return std::nullopt;
    const auto* value = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    return QMargins(int(value[0]), int(value[2]), int(value[1]), int(value[3]));
}

// The frame the window manager has put around the window, read from the
// window tree: the window's place and size inside its top-level ancestor
// below the root. Read afresh each time: Qt keeps the frame margins it found
// first, which are none when it looked before a late window manager framed
// the window.
// Nothing while the frame is still being built. A window manager makes its
// frame in several requests (create it small, take the window in, size it,
// map it), and a busy machine lets the program look in between: a frame that
// does not yet hold the whole window gives margins that are negative or far
// off. So the tree counts only once the window is viewable, which the manager
// makes it last, and only with margins that are all at least 0.
std::optional<QMargins> frameFromTree(xcb_connection_t* connection, xcb_window_t window)
{
    const auto attributes = owned(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr));
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
        return std::nullopt;
    xcb_window_t frame = window;
    xcb_window_t root = XCB_WINDOW_NONE;
    for (;;) {
        const auto tree = owned(xcb_query_tree_reply(connection, xcb_query_tree(connection, frame), nullptr));
        if (!tree)
            return std::nullopt;
        root = tree->root;
        if (tree->parent == root || tree->parent == XCB_WINDOW_NONE)
            break;
        frame = tree->parent;
    }
    if (frame == window)
        return std::nullopt;
    const auto client = owned(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    const auto outer = owned(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, frame), nullptr));
    const auto at = owned(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, window, frame, 0, 0), nullptr));
    if (!client || !outer || !at)
        return std::nullopt;
    const int border = outer->border_width;
    const int left = at->dst_x + border, top = at->dst_y + border;
    const int right = outer->width + 2 * border - left - client->width;
    const int bottom = outer->height + 2 * border - top - client->height;
    if (left < 0 || top < 0 || right < 0 || bottom < 0)
        return std::nullopt;
    return QMargins(left, top, right, bottom);
}

// X pixels to the window's own (device-independent) pixels.
QMargins logical(const QWidget* window, const QMargins& native)
{
    const qreal ratio = window->devicePixelRatioF();
    return QMargins(qRound(native.left() / ratio), qRound(native.top() / ratio), qRound(native.right() / ratio),
                    qRound(native.bottom() / ratio));
}

// Everything the window manager tells of one window's frame, and the one
// placement that follows from it. The window is placed for the frame known
// when it is about to be shown; where the frame turns out to be another one,
// the window is moved once. The frame comes from:
// - the window manager's answer to _NET_REQUEST_FRAME_EXTENTS (asked before
//   the window is mapped), an event: the property _NET_FRAME_EXTENTS set on
//   the window. Taken when it arrives; the program never waits for it, so a
//   manager that announces the request and never answers delays nothing.
// - Qt's frame margins, once the window is shown inside the manager's frame:
//   for a manager that cannot tell the frame before mapping (twm), or gives
//   another one than it told.
// The watch ends when Qt knows the frame, however long the window manager
// takes to give one (on a busy machine that can be seconds); where no window
// manager ever frames the window it stays, and does nothing.
class FrameWatch : public QObject, public QAbstractNativeEventFilter {
public:
    FrameWatch(QWidget* window, xcb_connection_t* connection, xcb_atom_t extents, bool asked)
        : QObject(window), window_(window), connection_(connection), id_(xcb_window_t(window->winId())),
          extents_(extents), asked_(asked)
    {
        if (asked_)
            QCoreApplication::instance()->installNativeEventFilter(this);
    }

    // Places the window for the frame known now, right before it is shown.
    void place()
    {
        if (placed_) {  // placed again: for the frame known now
            placedFor_.reset();
            placeFor(told_.value_or(QMargins()));
            return;
        }
        if (asked_ && !told_) {
            // The answer may be there without its event having been handled yet.
            if (const auto frame = frameExtents(connection_, id_, extents_))
                told_ = logical(window_, *frame);
        }
        placed_ = true;
        placeFor(told_.value_or(QMargins()));
        window_->windowHandle()->installEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (change->window != id_ || change->atom != extents_ || change->state != XCB_PROPERTY_NEW_VALUE)
            return false;
        if (const auto frame = frameExtents(connection_, id_, extents_)) {
            told_ = logical(window_, *frame);
            if (placed_)
                placeFor(*told_);
        }
        return false;  // Qt sees the change as well
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose || event->type() == QEvent::Move) {
            if (const auto frame = frameFromTree(connection_, id_); frame && !frame->isNull()) {
                watched->removeEventFilter(this);
                placeFor(logical(window_, *frame));
                deleteLater();
            }
        }
        return false;
    }

private:
    void placeFor(const QMargins& frame)
    {
        if (placedFor_ && *placedFor_ == frame)
            return;
        placedFor_ = frame;
        placeClientArea(window_, frame);
    }

    QWidget* window_;
    xcb_connection_t* connection_;
    xcb_window_t id_;
    xcb_atom_t extents_;
    bool asked_;
    bool placed_ = false;
    std::optional<QMargins> told_;       // the window manager's answer, once it came
    std::optional<QMargins> placedFor_;  // the frame the window was last placed for
};

FrameWatch* watchOf(QWidget* window)
{
    for (QObject* child : window->children())
        if (auto* watch = dynamic_cast<FrameWatch*>(child))
            return watch;
    return nullptr;
}

}  // namespace

void X11WindowSystem::prepareWindow(QWidget* window)
{
    xcb_connection_t* const connection = platform::connection();
    if (!connection || watchOf(window))
        return;
    const auto id = xcb_window_t(window->winId());  // the native window, made now
    const auto geometry = owned(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr));
    if (!geometry)
        return;
    const Atoms atoms = internAtoms(connection);
    const bool ask = windowManagerSupports(connection, geometry->root, atoms.supported, atoms.request);
    if (ask) {
        // Asks the window manager, before the window is mapped, for the frame
        // it will give the window; it answers by setting _NET_FRAME_EXTENTS.
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = id;
        message.type = atoms.request;
        xcb_send_event(connection, 0, geometry->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(connection);
    }
    new FrameWatch(window, connection, atoms.extents, ask);
}

void X11WindowSystem::placeCentred(QWidget* window)
{
    prepareWindow(window);  // if the window was not prepared yet
    if (FrameWatch* watch = watchOf(window))
        watch->place();
    else
        WindowSystem::placeCentred(window);
}

}  // namespace platform
