/*
 * Turns touches into injected input events and runs game frames between them, so that each change
 * of the finger is seen in a frame of its own. The last position is kept because a release has to
 * say where it happens.
 */
#include "app/autoplay/FingerDriver.h"

#include "engine/input/InputSystem.h"

namespace Nestwork::Autoplay {

FingerDriver::FingerDriver(engine::InputSystem& input, StepFunction step, int finger)
    : input_(input), step_(std::move(step)), finger_(finger) {}

void FingerDriver::Press(glm::vec2 at) {
    position_ = at;
    down_ = true;
    input_.InjectPress(finger_, at);
}

void FingerDriver::MoveTo(glm::vec2 at) {
    position_ = at;
    input_.InjectMove(finger_, at);
}

void FingerDriver::Release() {
    down_ = false;
    input_.InjectRelease(finger_, position_);
}

bool FingerDriver::Wait(int frames) {
    for (int i = 0; i < frames; ++i)
        if (!step_()) return false;
    return true;
}

bool FingerDriver::Tap(glm::vec2 at) {
    Press(at);
    if (!Wait()) return false;
    Release();
    return Wait();
}

bool FingerDriver::Swipe(glm::vec2 from, glm::vec2 delta, int moveFrames) {
    Press(from);
    if (!Wait()) return false;
    for (int i = 1; i <= moveFrames; ++i) {
        // Measured from the start each time, so rounding does not add up: 90 pixels in 3 moves
        // gives 30, 60, 90.
        MoveTo(from + delta * (static_cast<float>(i) / static_cast<float>(moveFrames)));
        if (!Wait()) return false;
    }
    Release();
    return Wait();
}

}  // namespace Nestwork::Autoplay
