// SPDX-License-Identifier: GPL-3.0-or-later
// Fixture of check_platform_includes.sh: an X11 header in the window's folder.
#include <QWidget>
#include <xcb/xcb.h>
