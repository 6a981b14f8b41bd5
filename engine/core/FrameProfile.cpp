/*
 * Keeps the timings of the engine's frame steps. Add takes one frame's durations, stores them as
 * the latest, blends them into running averages and sums them into the frame time, while the name
 * lookups turn a step into a label or key.
 */
#include "engine/core/FrameProfile.h"

namespace engine {
namespace {

struct StepNames {
    std::string_view name, key;
};

// Indexed by FrameStep's value, so the rows must stay in the enum's order.
constexpr std::array<StepNames, FrameProfile::STEP_COUNT> NAMES{{
    {"Time", "time"},
    {"Input", "input"},
    {"Start", "start"},
    {"Fixed steps", "fixed_steps"},
    {"Touch dispatch", "touch_dispatch"},
    {"Update", "update"},
    {"Routines", "routines"},
    {"Tweens", "tweens"},
    {"Late update", "late_update"},
    {"Render and GUI", "render_and_gui"},
    {"End of frame", "end_of_frame"},
    {"Destruction", "destruction"},
}};

}  // namespace

std::string_view FrameProfile::StepName(FrameStep step) {
    const int i = static_cast<int>(step);
    return i >= 0 && i < STEP_COUNT ? NAMES[i].name : std::string_view("?");
}

std::string_view FrameProfile::StepKey(FrameStep step) {
    const int i = static_cast<int>(step);
    return i >= 0 && i < STEP_COUNT ? NAMES[i].key : std::string_view("unknown");
}

void FrameProfile::Add(const std::array<double, STEP_COUNT>& stepSeconds) {
    const double weight = frames == 0 ? 1.0 : AVERAGE_WEIGHT;
    double frame = 0.0;
    for (int i = 0; i < STEP_COUNT; ++i) {
        lastSeconds[i] = stepSeconds[i];
        // With an average of 16 ms, a 48 ms frame adds 32/32 and gives 17 ms. The first frame has
        // weight 1, so it replaces the initial zero outright.
        averageSeconds[i] += (stepSeconds[i] - averageSeconds[i]) * weight;
        frame += stepSeconds[i];
    }
    lastFrameSeconds = frame;
    averageFrameSeconds += (frame - averageFrameSeconds) * weight;
    ++frames;
}

}  // namespace engine
