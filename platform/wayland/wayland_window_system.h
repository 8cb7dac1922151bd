// SPDX-License-Identifier: GPL-3.0-or-later
// The window system as a native Wayland client: the compositor places the
// window, the window draws its own title bar, and the compositor is told the
// window's one size on its xdg_toplevel.
#pragma once

#include "window_system.h"

namespace platform {

class WaylandWindowSystem : public WindowSystem {
public:
    void placeCentred(QWidget* window) override;
    bool drawsOwnTitleBar() const override { return true; }
    void tellFixedSize(QWindow* window, QSize size) override;
};

}  // namespace platform
