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
    int Index() const { return index_; }
    glm::vec2 ScreenPosition() const { return screen_; }
    glm::vec2 StartScreenPosition() const { return start_; }
    glm::vec2 LastScreenPosition() const { return last_; }
    // Pixels moved since the last frame (ScreenPosition - LastScreenPosition).
    glm::vec2 ScreenDelta() const { return screen_ - last_; }
    // Pixels moved since touching down.
    glm::vec2 SwipeScreenDelta() const { return screen_ - start_; }
    bool IsDown() const { return down_; }                    // touched down this frame
    bool IsUp() const { return up_; }                        // lifted this frame
    bool IsSet() const { return active_ && !up_; }           // touching (not lifted this frame)
    bool IsActive() const { return active_; }                // touching or lifted this frame
    float Age() const { return age_; }                       // seconds (unscaled) since touching down
    bool StartedOverGui() const { return startedOverGui_; }  // the UI hook said so at the press

private:
    friend class InputSystem;
    int index_ = 0;
    glm::vec2 screen_{0.0f};
    glm::vec2 start_{0.0f};
    glm::vec2 last_{0.0f};
    bool down_ = false;
    bool up_ = false;
    bool active_ = false;
    bool startedOverGui_ = false;
    float age_ = 0.0f;
};

}  // namespace engine
