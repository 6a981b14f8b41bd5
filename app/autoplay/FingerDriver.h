#pragma once
// FingerDriver: the automatic player's finger. It injects presses, moves and releases of one
// finger at screen pixels (origin bottom-left) into the input system, and advances the game one
// frame after each through the step function it was given, the way a hand touches a phone
// between frames. Every gesture returns false as soon as a step does (the level's time is up).
#include <functional>
#include <glm/glm.hpp>

namespace engine {
class InputSystem;
}

namespace Nestwork::Autoplay {

class FingerDriver {
public:
    // One frame of the game; false stops the gesture.
    using StepFunction = std::function<bool()>;

    FingerDriver(engine::InputSystem& input, StepFunction step, int finger = 0);

    // Down at `at`, one frame, up, one frame.
    bool Tap(glm::vec2 at);
    // Down at `from`, moves by `delta` in `moveFrames` even steps (a frame each), up, one frame.
    bool Swipe(glm::vec2 from, glm::vec2 delta, int moveFrames = 3);
    // Down at `at` (no frame).
    void Press(glm::vec2 at);
    // Moves the finger (touching or not) to `at` (no frame).
    void MoveTo(glm::vec2 at);
    // Lifts the finger where it is (no frame).
    void Release();
    // Advances `frames` frames.
    bool Wait(int frames = 1);

    glm::vec2 Position() const { return _position; }
    bool IsDown() const { return _down; }

private:
    engine::InputSystem& _input;
    StepFunction _step;
    int _finger;
    glm::vec2 _position{0.0f};
    bool _down = false;
};

}  // namespace Nestwork::Autoplay
