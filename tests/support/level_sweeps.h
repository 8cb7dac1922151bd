// SPDX-License-Identifier: GPL-3.0-or-later
// What a sweep over the slider's positions gives at each illumination level,
// for the tests of the sweep and of the window.
#pragma once

#include <ostream>

struct LevelSweep {
    int level;            // 1..6
    int mppPosition;      // largest power on the slider grid
    const char* mppText;  // the MPP display after passing it
    int firstClamped;     // first position where I = Ik
};

inline const LevelSweep levelSweeps[] = {
    {1, 82, "0,82", 87}, {2, 75, "0,72", 80}, {3, 56, "0,5", 60},
    {4, 49, "0,4", 53},  {5, 18, "0,11", 20}, {6, 6, "0,03", 7},
};

// GoogleTest names a parameter by this.
inline void PrintTo(const LevelSweep& sweep, std::ostream* out) { *out << "level " << sweep.level; }
