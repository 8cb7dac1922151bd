// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <optional>

#if KENNLINIEN_HAVE_XCB
#include <QDeadlineTimer>
#include <QThread>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#endif

namespace {

#if KENNLINIEN_HAVE_XCB

template <class Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template <class Reply>
ReplyPtr<Reply> owned(Reply* reply)
{
    return ReplyPtr<Reply>(reply, &std::free);
}

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name)
{
    const auto reply = owned(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Whether the window manager lists the atom in _NET_SUPPORTED on the root.
bool windowManagerSupports(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t wanted)
{
    const xcb_atom_t supported = internAtom(connection, "_NET_SUPPORTED");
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

// _NET_FRAME_EXTENTS of the window (left, right, top, bottom), once set.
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

// Asks the X window manager, before the window is mapped, for the frame it
// will give the window (_NET_REQUEST_FRAME_EXTENTS), in X pixels. Nothing
// when the platform is not X11, no window manager runs or it cannot tell.
std::optional<QMargins> frameBeforeMapping(QWidget* window)
{
    // Other platforms (offscreen among them) may offer the X11 interface too,
    // without a connection of their own.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return std::nullopt;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return std::nullopt;
    const auto id = xcb_window_t(window->winId());
    const auto geometry = owned(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr));
    if (!geometry)
        return std::nullopt;
    const xcb_atom_t request = internAtom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = internAtom(connection, "_NET_FRAME_EXTENTS");
    if (!windowManagerSupports(connection, geometry->root, request))
        return std::nullopt;

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    xcb_send_event(connection, 0, geometry->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
    // The window manager answers by setting the property; it usually takes
    // a few milliseconds. A manager that does not answer costs half a second.
    const QDeadlineTimer deadline(500);
    while (!deadline.hasExpired()) {
        if (const auto frame = frameExtents(connection, id, extents))
            return frame;
        QThread::msleep(2);
    }
    return std::nullopt;
}

#endif  // KENNLINIEN_HAVE_XCB

QPoint centredFrameTopLeft(const QWidget* window, const QMargins& frame)
{
    return centredTopLeft(window->screen()->geometry(), window->size().grownBy(frame));
}

// Puts the client area where the frame, centred, leaves it. setGeometry()
// always places the client area, whatever Qt knows of the frame yet.
void placeClientArea(QWidget* window, const QMargins& frame)
{
    const QPoint frameTopLeft = centredFrameTopLeft(window, frame);
    window->setGeometry(QRect(frameTopLeft + QPoint(frame.left(), frame.top()), window->size()));
}

// A window manager that cannot tell the frame before the window is mapped
// (or gives it another one): once the window is shown and its frame known,
// the window is moved once so that the frame is centred. It watches the
// window for two seconds after it was placed, which is right before it is
// shown.
class FrameCheck : public QObject {
public:
    FrameCheck(QWidget* window, const QMargins& assumed) : QObject(window), window_(window), assumed_(assumed)
    {
        window->windowHandle()->installEventFilter(this);
        QTimer::singleShot(2000, this, [this] { deleteLater(); });
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose || event->type() == QEvent::Move) {
            const QMargins frame = window_->windowHandle()->frameMargins();
            if (!frame.isNull()) {
                watched->removeEventFilter(this);
                if (frame != assumed_)
                    placeClientArea(window_, frame);
                deleteLater();
            }
        }
        return false;
    }

private:
    QWidget* window_;
    QMargins assumed_;
};

}  // namespace

void placeCentred(QWidget* window)
{
    // A Wayland program cannot place its window: the compositor does.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    QMargins frame;
#if KENNLINIEN_HAVE_XCB
    if (const auto native = frameBeforeMapping(window)) {
        const qreal ratio = window->devicePixelRatioF();
        frame = QMargins(qRound(native->left() / ratio), qRound(native->top() / ratio),
                         qRound(native->right() / ratio), qRound(native->bottom() / ratio));
    }
#endif
    // The window manager puts the frame around the client area, centred with it.
    placeClientArea(window, frame);
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        new FrameCheck(window, frame);
}
