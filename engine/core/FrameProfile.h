#pragma once
// FrameProfile: how long each of the frame's twelve steps (see Engine.h) took, measured by the
// engine every frame with a steady clock (thirteen clock reads per frame).
//
// Kept: the last frame's durations, and a running average of each (exponential, each frame
// weighing AVERAGE_WEIGHT, so it follows about the last half second at 60 frames a second; the
// first frame sets it). The frame time is the sum of the twelve steps: Engine::Step from its start
// to its end, without what the caller does between frames (swapping buffers, waiting for vsync).
#include <array>
#include <cstdint>
#include <string_view>

namespace engine {

// The steps of Engine::Step, in frame order (Engine.h numbers them 1 to 12).
enum class FrameStep : int {
    Time = 0,
    Input,
    Start,
    FixedSteps,
    TouchDispatch,
    Update,
    Routines,
    Tweens,
    Late,
    RenderAndGUI,
    EndOfFrame,
    Destruction,
};

struct FrameProfile {
    static constexpr int STEP_COUNT = 12;
    static constexpr double AVERAGE_WEIGHT = 1.0 / 32.0;

    // The step's name as shown to people ("Fixed steps").
    static std::string_view StepName(FrameStep step);
    // The step's name as a key ("fixed_steps": lower case, words joined by underscores).
    static std::string_view StepKey(FrameStep step);

    // Seconds the step took in the last frame, and its running average.
    double Last(FrameStep step) const { return lastSeconds[static_cast<int>(step)]; }
    double Average(FrameStep step) const { return averageSeconds[static_cast<int>(step)]; }

    std::array<double, STEP_COUNT> lastSeconds{};
    std::array<double, STEP_COUNT> averageSeconds{};
    double lastFrameSeconds = 0.0;     // the last frame, all steps
    double averageFrameSeconds = 0.0;  // running average of the frame time
    int64_t frames = 0;                // frames measured

    // Adds a frame's step durations (seconds). Called by the engine at the end of each frame.
    void Add(const std::array<double, STEP_COUNT>& stepSeconds);
};

}  // namespace engine
