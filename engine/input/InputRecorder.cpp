#include "engine/input/InputRecorder.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/StateHash.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/Preferences.h"

namespace engine {

InputRecorder::InputRecorder(engine::Engine& engine) : engine_(engine) {}

// Systems go together with their engine, in no set order: the input system's listener is left
// alone here (no event is posted while an engine is being torn down).
InputRecorder::~InputRecorder() = default;

void InputRecorder::Begin(int hashEvery) {
    if (active_ || finished_) {
        Log::Error("InputRecorder::Begin: this run is already recorded; one recording per engine");
        return;
    }
    if (engine_.Time().frameCount != 0)
        Log::Error(fmt::format(
            "InputRecorder::Begin after {} frames: a replay starts from a fresh engine and will not match; "
            "begin recording before the first Step",
            engine_.Time().frameCount));
    recording_.hashEvery = std::max(1, hashEvery);
    nlohmann::json& h = recording_.header;
    h["seed"] = engine_.Seed();
    h["version"] = engine_.Application().version;
    h["screen"] = {engine_.Screen().width, engine_.Screen().height};
    nlohmann::json prefs = nlohmann::json::array();
    Preferences& store = engine_.Prefs();
    for (const auto& [key, type] : store.Keys()) {
        switch (type) {
            case Preferences::ValueType::Int:
                prefs.push_back({key, "int", store.GetInt(key)});
                break;
            case Preferences::ValueType::Float:
                prefs.push_back({key, "float", store.GetFloat(key)});
                break;
            case Preferences::ValueType::String:
                prefs.push_back({key, "string", store.GetString(key)});
                break;
        }
    }
    h["preferences"] = std::move(prefs);
    engine_.GetSystem<InputSystem>().SetOutsideEventListener([this](const InputEvent& event) {
        recording_.events.push_back(RecordedEvent{engine_.Time().frameCount, event});
    });
    active_ = true;
}

void InputRecorder::Input() {
    if (!active_) return;
    const int64_t frame = engine_.Time().frameCount;
    // The frame's step as Step received it (a capture frame rate replaces it alike in a replay).
    recording_.frameDeltas.push_back(engine_.Time().unscaledDeltaTime);
    const glm::ivec2 screen(engine_.Screen().width, engine_.Screen().height);
    if (recording_.screens.empty() || recording_.screens.back().second != screen)
        recording_.screens.emplace_back(frame, screen);
}

void InputRecorder::EndOfFrame() {
    if (!active_) return;
    const int64_t frame = engine_.Time().frameCount;
    if ((frame + 1) % recording_.hashEvery != 0) return;
    RecordedCheck check;
    check.frame = frame;
    Check(check);
    recording_.checks.push_back(std::move(check));
}

void InputRecorder::Check(RecordedCheck& into) {
    StateSnapshot s = SnapshotState(engine_);
    into.total = s.total;
    into.parts = std::move(s.parts);
    std::unordered_map<std::string, uint64_t> now;
    now.reserve(s.objects.size());
    for (auto& [path, hash] : s.objects) {
        const auto it = lastObjects_.find(path);
        if (it == lastObjects_.end() || it->second != hash) into.changed.emplace_back(path, hash);
        now.emplace(std::move(path), hash);
    }
    for (const auto& [path, hash] : lastObjects_)
        if (!now.count(path)) into.gone.push_back(path);
    std::sort(into.gone.begin(), into.gone.end());
    lastObjects_ = std::move(now);
}

const InputRecording& InputRecorder::Finish() {
    if (!active_) return recording_;
    active_ = false;
    finished_ = true;
    if (auto* input = engine_.FindSystem<InputSystem>()) input->SetOutsideEventListener({});
    // Events posted after the last frame (a window's quit key) never took effect.
    std::erase_if(recording_.events, [&](const RecordedEvent& e) { return e.frame >= recording_.Frames(); });
    recording_.finalCheck.frame = recording_.Frames() - 1;
    Check(recording_.finalCheck);
    recording_.hasFinalCheck = true;
    return recording_;
}

}  // namespace engine
