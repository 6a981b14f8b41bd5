#pragma once
// ColorScope: sets the gizmo colour for the length of a C++ scope and restores the previous one
// when the scope ends.
//
//     { ColorScope scope(engine::Color::Red()); engine::Gizmos::DrawWireCube(c, s); }
#include "engine/core/Color.h"

namespace TamberTemplate::Helper {

class ColorScope {
public:
    // Remembers the current gizmo colour and sets `color`; a fully clear colour (0, 0, 0, 0)
    // keeps the current one.
    explicit ColorScope(const engine::Color& color);
    // Restores the colour in force when the scope began.
    ~ColorScope();
    ColorScope(const ColorScope&) = delete;
    ColorScope& operator=(const ColorScope&) = delete;

private:
    engine::Color oldColor;
};

}  // namespace TamberTemplate::Helper
