// SPDX-License-Identifier: GPL-3.0-or-later
// A picture kept at the screen's scale is drawn once per scale it is asked
// at in a row, and is the drawing at the scale asked for.
#include "scaled_picture.h"

#include <gtest/gtest.h>

#include <vector>

TEST(ScaledPicture, DrawsOnlyWhenTheScaleChanges)
{
    std::vector<double> drawnAt;
    core::ScaledPicture picture([&drawnAt](const core::DeviceScale& scale) {
        drawnAt.push_back(scale.factor());
        return core::Raster(scale.extent(10), scale.extent(5), 0);
    });
    EXPECT_EQ(picture.drawings(), 0);
    const struct {
        double scale;
        int drawings;
        int width;
    } asks[] = {{1, 1, 10}, {1, 1, 10}, {1.5, 2, 15}, {1.5, 2, 15}, {2, 3, 20}, {1, 4, 10}, {1, 4, 10}};
    for (const auto& ask : asks) {
        const core::Raster& drawn = picture.at(core::DeviceScale(ask.scale));
        EXPECT_EQ(drawn.width(), ask.width) << ask.scale;
        EXPECT_EQ(picture.drawings(), ask.drawings) << ask.scale;
    }
    EXPECT_EQ(drawnAt, (std::vector<double>{1, 1.5, 2, 1}));
}
