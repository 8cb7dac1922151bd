// SPDX-License-Identifier: GPL-3.0-or-later
#include "wayland_window_system.h"

#include <QGuiApplication>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

// The client code of the xdg-shell protocol, written by wayland-scanner from
// the protocol's description at build time.
#include "xdg-shell-client-protocol.h"

namespace platform {

void WaylandWindowSystem::placeCentred(QWidget*)
{
    // A Wayland program cannot place its window: the compositor does.
}

void WaylandWindowSystem::tellFixedSize(QWindow* window, QSize size)
{
    // The minimum and maximum size of the toplevel (in window geometry, that
    // is without shadows; the window has none). Qt 6.4 derives both from the
    // window's own limits and also clamps every size the compositor
    // configures to them, which breaks the protocol for a maximized window; so
    // the window itself takes any size and the limits the compositor sees are
    // set here, on the xdg_toplevel that Qt's Wayland plugin made.
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    if (!native || !window)
        return;
    auto* toplevel = static_cast<xdg_toplevel*>(native->nativeResourceForWindow("xdg_toplevel", window));
    if (!toplevel)
        return;
    xdg_toplevel_set_max_size(toplevel, size.width(), size.height());
    xdg_toplevel_set_min_size(toplevel, size.width(), size.height());
}

}  // namespace platform
