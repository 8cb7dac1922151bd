// SPDX-License-Identifier: GPL-3.0-or-later
// What the window needs from the window system it runs on: where its frame
// goes, whether it draws its own title bar, and how the compositor learns its
// one size. One implementation per window system (platform/x11/,
// platform/wayland/), chosen once by Qt's platform plugin; the plain one
// below serves every other platform (offscreen, Windows, ...). Nothing here
// names a platform's own headers, so the window includes only this.
#pragma once

#include <QSize>

class QWidget;
class QWindow;

namespace platform {

class WindowSystem {
public:
    virtual ~WindowSystem() = default;

    // Called as soon as the top-level window has its flags, before it is
    // placed and shown: on X11 the window manager is asked for the frame here,
    // so that its answer can arrive while the window finishes setting up.
    virtual void prepareWindow(QWidget* window);

    // Places the hidden top-level window so that its frame is centred on its
    // screen; right before the window is shown. Never waits for the window
    // manager. The plain version knows no frame and centres the client area.
    virtual void placeCentred(QWidget* window);

    // True where the window draws its own title bar (desktop/title_bar.h) instead of
    // getting one from the window system.
    virtual bool drawsOwnTitleBar() const { return false; }

    // Tells the window system the one size of a window that the toolkit lets
    // take any size (a window with its own title bar); nothing where there is
    // no such request.
    virtual void tellFixedSize(QWindow* window, QSize size);
};

// The window system of this run, chosen on the first call by Qt's platform
// plugin; the application object must exist by then.
WindowSystem& current();

}  // namespace platform
