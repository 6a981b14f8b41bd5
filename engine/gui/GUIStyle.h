#pragma once
// GUIStyle: how an overlay GUI label or button draws its text.
#include "engine/core/Color.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

struct GUIStyle {
    int fontSize = 0;                              // pixels; 0: the overlay's default size
    TextAnchor alignment = TextAnchor::UpperLeft;  // of the text inside the rectangle
    Color textColor = Color::White();
    Color background = Color::Clear();  // filled behind the rectangle when not fully transparent
};

}  // namespace engine
