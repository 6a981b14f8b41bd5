#pragma once
// TextAnchor: the nine alignments of text in its rectangle, and of children in a layout group.
//
// The numbering is fixed (data files may store the number): row (upper, middle, lower) times 3
// plus column (left, centre, right).
#include <glm/glm.hpp>
#include <string>

namespace engine {

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

// Horizontal fraction of the alignment: 0 left, 0.5 centre, 1 right.
inline float HorizontalFraction(TextAnchor a) {
    return static_cast<float>(static_cast<int>(a) % 3) * 0.5f;
}
// Fraction from the top: 0 upper, 0.5 middle, 1 lower.
inline float FractionFromTop(TextAnchor a) {
    return static_cast<float>(static_cast<int>(a) / 3) * 0.5f;
}
// The anchor's point inside a unit square with y up: (0, 1) for UpperLeft, (1, 0) for LowerRight.
inline glm::vec2 AnchorPoint(TextAnchor a) {
    return {HorizontalFraction(a), 1.0f - FractionFromTop(a)};
}

// "UpperLeft" … "LowerRight".
const char* TextAnchorName(TextAnchor a);

}  // namespace engine
