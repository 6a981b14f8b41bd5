#pragma once
// Input: the legacy-style input API of game code, for the current engine (Engine::Current()).
//
// Screen positions are pixels with the origin at the bottom-left corner of the screen (x right,
// y up), as in common engines. Every finger is a touch (the mouse is finger 0, so a mouse press
// or an injected press of finger 0 is touch 0); touches are listed in finger-index order. States
// are those of the current frame, set at its Input phase (frame step 2): "Down" and "Up" are true
// for exactly one frame. Not gated by TouchInput.
#include <glm/glm.hpp>
#include <string>

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace engine {

class Input {
public:
    // Number of active touches (touching, or lifted this frame).
    static int TouchCount();
    // Touch `index` in 0 .. TouchCount() - 1; out of range: logged, a default touch.
    static Touch GetTouch(int index);

    // Mouse position in pixels (z = 0): finger 0 while it touches, else where the mouse last was.
    static glm::vec3 MousePosition();
    // Button 0 left (finger 0), 1 right, 2 middle: held / went down this frame / went up this frame.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    // Key held / went down this frame / went up this frame.
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);

    // "Mouse X", "Mouse Y": mouse movement this frame in pixels x 0.1; "Horizontal", "Vertical":
    // -1, 0 or 1 from the arrow keys or A/D, S/W. Unknown names are logged once and give 0.
    static float GetAxis(const std::string& name);
};

}  // namespace engine
