// Pointer coordinates: SDL's window points and normalised touches become input pixels with the
// origin at the lower-left, on normal and high-density displays.
#include <gtest/gtest.h>

#include "engine/platform/PointerMapping.h"

namespace {

TEST(PointerMapping, WindowPointsAndTouchesBecomeLowerLeftPixels) {
    struct Case {
        engine::platform::PointerMapping map;
        glm::vec2 point, pointPixels;
        glm::vec2 touch, touchPixels;
    };
    const Case cases[] = {
        {{540, 960, 540, 960}, {0, 0}, {0, 960}, {0.5f, 0.25f}, {270, 720}},
        {{540, 960, 540, 960}, {100, 900}, {100, 60}, {1, 1}, {540, 0}},
        {{540, 960, 1080, 1920}, {100, 900}, {200, 120}, {0.5f, 0.25f}, {540, 1440}},  // 2x density
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.map.FromWindowPoint(c.point.x, c.point.y), c.pointPixels);
        EXPECT_EQ(c.map.FromNormalised(c.touch.x, c.touch.y), c.touchPixels);
    }
}

}  // namespace
