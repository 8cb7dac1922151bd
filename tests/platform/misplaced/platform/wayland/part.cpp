// SPDX-License-Identifier: GPL-3.0-or-later
// Fixture of check_platform_includes.sh: all in place.
#include <qpa/qplatformnativeinterface.h>
#include "xdg-shell-client-protocol.h"
