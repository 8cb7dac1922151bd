// SPDX-License-Identifier: GPL-3.0-or-later
// A button glyph as the toolkit's icon, drawn by the core for each scale the
// toolkit asks for, so that on a scaled screen it is drawn for the screen's
// pixels rather than stretched from its 96-dpi picture.
#pragma once

#include <QIcon>

#include "window_layout.h"

namespace glyph_icon {

QIcon of(layout::Glyph glyph);

}  // namespace glyph_icon
