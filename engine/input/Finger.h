#pragma once
// Finger: one finger of the touch-input layer (touch index, or the mouse as finger 0).
//
// The input system owns one Finger per index for the whole run: a Finger* stays valid for the
// life of the engine and describes the latest touch of its index. States over frames (each
// frame's values are set at the Input phase, frame step 2):
//   press frame   IsDown() true, IsSet() true, start = last = screen position, age 0
//   held frames   IsSet() true; LastScreenPosition() is the previous frame's position
//   release frame IsUp() true, IsSet() false, IsActive() true (still reported this frame)
//   afterwards    IsActive() false until the index touches down again
// Positions are screen pixels, origin bottom-left.
#include <glm/glm.hpp>

namespace engine {

class InputSystem;

class Finger {
public:
    int Index() const { return _index; }
    glm::vec2 ScreenPosition() const { return _screen; }
    glm::vec2 StartScreenPosition() const { return _start; }
    glm::vec2 LastScreenPosition() const { return _last; }
    // Pixels moved since the last frame (ScreenPosition - LastScreenPosition).
    glm::vec2 ScreenDelta() const { return _screen - _last; }
    // Pixels moved since touching down.
    glm::vec2 SwipeScreenDelta() const { return _screen - _start; }
    bool IsDown() const { return _down; }                    // touched down this frame
    bool IsUp() const { return _up; }                        // lifted this frame
    bool IsSet() const { return _active && !_up; }           // touching (not lifted this frame)
    bool IsActive() const { return _active; }                // touching or lifted this frame
    float Age() const { return _age; }                       // seconds (unscaled) since touching down
    bool StartedOverGui() const { return _startedOverGui; }  // the UI hook said so at the press

private:
    friend class InputSystem;
    int _index = 0;
    glm::vec2 _screen{0.0f};
    glm::vec2 _start{0.0f};
    glm::vec2 _last{0.0f};
    bool _down = false;
    bool _up = false;
    bool _active = false;
    bool _startedOverGui = false;
    float _age = 0.0f;
};

}  // namespace engine
