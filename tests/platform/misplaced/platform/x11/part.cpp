// SPDX-License-Identifier: GPL-3.0-or-later
// Fixture of check_platform_includes.sh: its own header is in place, a Wayland
// and a Qt platform header are not.
#include <xcb/xcb.h>
#include <wayland-client.h>
#include <qpa/qplatformnativeinterface.h>
