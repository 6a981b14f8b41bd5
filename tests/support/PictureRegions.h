// Reading screen pictures in tests: a picture's pixels, the screen rectangle a UI object covers,
// and how much of a rectangle shows a colour.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <glm/glm.hpp>
#include <vector>

#include "engine/ui/RectTransform.h"

namespace nestwork_test {

// RGBA8 pixels, top row first.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    bool Empty() const { return rgba.empty(); }
    const uint8_t* At(int x, int yFromTop) const {
        return &rgba[(static_cast<size_t>(yFromTop) * width + x) * 4];
    }
};

// A rectangle of screen pixels (x0, y0 from the top, to x1, y1).
struct Region {
    int x0, y0, x1, y1;
};

// The screen pixels of a UI object on an overlay canvas, from its world corners (world units of
// the overlay are screen pixels with the origin at the lower left).
inline Region RegionOf(const engine::ui::RectTransform& rect, int screenHeight) {
    const auto corners = rect.GetWorldCorners();
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const glm::vec3& c : corners) {
        lo = glm::min(lo, glm::vec2(c));
        hi = glm::max(hi, glm::vec2(c));
    }
    return {static_cast<int>(lo.x), screenHeight - static_cast<int>(hi.y), static_cast<int>(hi.x),
            screenHeight - static_cast<int>(lo.y)};
}

// Share of the region's pixels within `tolerance` (per channel, 0..255) of the colour.
inline float ShareNear(const Picture& p, const Region& r, int red, int green, int blue, int tolerance) {
    int near = 0, all = 0;
    for (int y = std::max(r.y0, 0); y < std::min(r.y1, p.height); ++y)
        for (int x = std::max(r.x0, 0); x < std::min(r.x1, p.width); ++x) {
            const uint8_t* c = p.At(x, y);
            near += std::abs(c[0] - red) <= tolerance && std::abs(c[1] - green) <= tolerance &&
                    std::abs(c[2] - blue) <= tolerance;
            ++all;
        }
    return all ? static_cast<float>(near) / static_cast<float>(all) : 0.0f;
}

}  // namespace nestwork_test
