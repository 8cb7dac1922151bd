// SPDX-License-Identifier: GPL-3.0-or-later
// The window system as an X11 client: the window manager draws the frame, and
// the window is placed so that the frame is centred.
#pragma once

#include "window_system.h"

namespace platform {

class X11WindowSystem : public WindowSystem {
public:
    void prepareWindow(QWidget* window) override;
    void placeCentred(QWidget* window) override;
};

}  // namespace platform
