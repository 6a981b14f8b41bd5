#pragma once
// InputEvent: one platform-neutral input event. The platform layer (SDL) and the injection calls
// of InputSystem both produce these; the input system applies them at the next Input phase
// (frame step 2), in the order posted.
//
// Positions are screen pixels, origin at the bottom-left corner, y up (a platform whose origin
// is top-left converts with y' = Screen::height - y). Pointer events name a finger: touches are
// fingers by their index; the mouse's left button is finger 0 (PointerMove of finger 0 while it
// is up moves the mouse without pressing).
#include <glm/glm.hpp>

#include "engine/input/KeyCode.h"

namespace engine {

enum class InputEventKind {
    PointerDown,      // finger touches down at position
    PointerMove,      // finger (or the hovering mouse, finger 0) moves to position
    PointerUp,        // finger lifts (at position when hasPosition, else where it is)
    MouseButtonDown,  // mouse button `button` (1 right, 2 middle; 0 = finger 0 at the mouse position)
    MouseButtonUp,
    KeyDown,  // key goes down (repeats while held are ignored)
    KeyUp,
};

struct InputEvent {
    InputEventKind kind = InputEventKind::PointerMove;
    int finger = 0;               // pointer events
    glm::vec2 position{0.0f};     // pointer events, pixels
    bool hasPosition = true;      // PointerUp without a position lifts where the finger is
    int button = 0;               // mouse button events, 0..7
    KeyCode key = KeyCode::None;  // key events
};

}  // namespace engine
