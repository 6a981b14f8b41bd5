#pragma once
// PointerMapping: converts SDL pointer coordinates to the engine's input pixels.
//
// SDL gives mouse positions in window points (origin top-left, y down) and touches normalised
// to 0..1 over the window (same orientation); the engine's input and Screen use drawable pixels
// with the origin at the lower-left corner, y up. On high-density displays the drawable has more
// pixels than the window has points.
#include <algorithm>
#include <glm/glm.hpp>

namespace engine::platform {

struct PointerMapping {
    int windowWidth = 1, windowHeight = 1;      // points
    int drawableWidth = 1, drawableHeight = 1;  // pixels

    // A mouse position in window points to input pixels.
    glm::vec2 FromWindowPoint(float x, float y) const {
        const float sx = static_cast<float>(drawableWidth) / static_cast<float>(std::max(windowWidth, 1));
        const float sy = static_cast<float>(drawableHeight) / static_cast<float>(std::max(windowHeight, 1));
        return {x * sx, static_cast<float>(drawableHeight) - y * sy};
    }
    // A touch position normalised to the window (0..1, y down) to input pixels.
    glm::vec2 FromNormalised(float x, float y) const {
        return {x * static_cast<float>(drawableWidth), (1.0f - y) * static_cast<float>(drawableHeight)};
    }
};

}  // namespace engine::platform
