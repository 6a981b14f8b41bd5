#pragma once
// UIDrawList: what the canvases draw this frame, flat and in draw order (first item first; later
// items cover earlier ones). Built by the UI system at the end of each late phase; a UI draw pass
// walks it. Coordinates are canvas units with the origin at the lower-left corner of the item's
// canvas and y up; multiply by scaleFactor for screen pixels (origin lower-left).
#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/assets/Font.h"
#include "engine/assets/Texture.h"
#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/ui/Rect.h"
#include "engine/ui/TextAnchor.h"

namespace engine::ui {

class Graphic;

enum class UIDrawKind {
    Quad,  // a rectangle of colour, textured when texture or spriteName is set
    Text,  // a string laid out inside the rectangle
};

struct UIDrawItem {
    UIDrawKind kind = UIDrawKind::Quad;
    // Lower-left, upper-left, upper-right, lower-right (a rotated rect gives a rotated quad).
    std::array<glm::vec2, 4> corners{};
    Color color = Color::White();  // final colour: graphic colour x tint, alpha x canvas groups
    Ref<Texture> texture;          // Quad: the sprite texture, or none
    std::string spriteName;        // Quad: sprite by name when texture is none
    std::string text;              // Text
    Ref<Font> font;                // Text: the font asset, or none (use fontName)
    std::string fontName;          // Text
    float fontSize = 0.0f;         // Text: canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;  // Text
    bool clipped = false;                          // true: draw only inside `scissor`
    Rect scissor;                                  // canvas units; the intersection of the masks above
    float scaleFactor = 1.0f;                      // screen pixels per canvas unit of the item's canvas
    int sortingOrder = 0;                          // of the item's canvas
    Ref<Graphic> graphic;                          // the component that made the item

    // A corner in screen pixels (origin lower-left).
    glm::vec2 ScreenCorner(int i) const { return corners[static_cast<size_t>(i)] * scaleFactor; }
};

struct UIDrawList {
    std::vector<UIDrawItem> items;
    glm::ivec2 screenSize{0, 0};  // pixels, when the list was built
    int64_t frame = -1;           // engine frame count when built
};

}  // namespace engine::ui
