#pragma once
// Rect: an axis-aligned rectangle given by its minimum corner and its size.
//
// The UI uses it in canvas units (y up, origin at the lower-left corner of the canvas, or at a
// rect transform's pivot for RectTransform::GetRect); the overlay GUI uses it in screen pixels
// (y down, origin at the top-left corner of the screen). The struct itself has no orientation:
// "min" is the corner with the smallest x and y.
#include <algorithm>
#include <glm/glm.hpp>

namespace engine {

struct Rect {
    float x = 0.0f;  // minimum x
    float y = 0.0f;  // minimum y
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float _x, float _y, float w, float h) : x(_x), y(_y), width(w), height(h) {}
    // The rectangle spanning two corners given in any order.
    static Rect MinMax(glm::vec2 a, glm::vec2 b) {
        const glm::vec2 lo = glm::min(a, b), hi = glm::max(a, b);
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }

    float XMin() const { return x; }
    float YMin() const { return y; }
    float XMax() const { return x + width; }
    float YMax() const { return y + height; }
    glm::vec2 Min() const { return {x, y}; }
    glm::vec2 Max() const { return {x + width, y + height}; }
    glm::vec2 Size() const { return {width, height}; }
    glm::vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    // True when p lies inside or on the border.
    bool Contains(glm::vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    // The common part of two rectangles (zero size when they do not overlap).
    Rect Intersect(const Rect& o) const {
        const float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
        const float x1 = std::min(XMax(), o.XMax()), y1 = std::min(YMax(), o.YMax());
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }

    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine
