#pragma once
// Touch: a snapshot of one finger for the legacy-style Input API (Input::GetTouch).
#include <glm/glm.hpp>

namespace engine {

enum class TouchPhase {
    Began,       // touched down this frame
    Moved,       // touching, moved since the last frame
    Stationary,  // touching, did not move since the last frame
    Ended,       // lifted this frame
};

struct Touch {
    int fingerId = -1;              // the finger's index (the mouse is finger 0)
    glm::vec2 position{0.0f};       // screen pixels, origin bottom-left
    glm::vec2 deltaPosition{0.0f};  // pixels moved since the last frame
    float deltaTime = 0.0f;         // seconds (unscaled) since the last frame
    TouchPhase phase = TouchPhase::Ended;
};

}  // namespace engine
