/*
 * Turns gestures into injected press, move and release events of one finger, running the step
 * function after them so the game gets a frame to react. A step that returns false ends the
 * gesture on the spot, so one cut short before its release leaves IsDown() true.
 */
#include "app/autoplay/FingerDriver.h"

#include "engine/input/InputSystem.h"

namespace Nestwork::Autoplay {

FingerDriver::FingerDriver(engine::InputSystem& input, StepFunction step, int finger)
    : _input(input), _step(std::move(step)), _finger(finger) {}

void FingerDriver::Press(glm::vec2 at) {
    _position = at;
    _down = true;
    _input.InjectPress(_finger, at);
}

void FingerDriver::MoveTo(glm::vec2 at) {
    _position = at;
    _input.InjectMove(_finger, at);
}

void FingerDriver::Release() {
    _down = false;
    _input.InjectRelease(_finger, _position);
}

bool FingerDriver::Wait(int frames) {
    for (int i = 0; i < frames; ++i)
        if (!_step()) return false;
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
        // Each point is measured from the start: delta (30, 0) over 3 frames gives 10, 20, then
        // exactly 30.
        MoveTo(from + delta * (static_cast<float>(i) / static_cast<float>(moveFrames)));
        if (!Wait()) return false;
    }
    Release();
    return Wait();
}

}  // namespace Nestwork::Autoplay
