/*
 * Fills an InputRecording while the engine runs. Begin stores the starting conditions and hooks
 * the input system's outside events; after that each Input phase adds a time step, and EndOfFrame
 * adds a state check when one is due. Finish unhooks the listener and takes the last check. Checks
 * are differences against _lastObjects, so they must be taken in frame order.
 */
#include "engine/input/InputRecorder.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/StateHash.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/Preferences.h"

namespace engine {

InputRecorder::InputRecorder(engine::Engine& engine) : _engine(engine) {}

// Systems go together with their engine, in no set order: the input system's listener is left
// alone here (no event is posted while an engine is being torn down).
InputRecorder::~InputRecorder() = default;

void InputRecorder::Begin(int hashEvery) {
    if (_active || _finished) {
        Log::Error("InputRecorder::Begin: this run is already recorded; one recording per engine");
        return;
    }
    if (_engine.Time().frameCount != 0)
        Log::Error(fmt::format(
            "InputRecorder::Begin after {} frames: a replay starts from a fresh engine and will not match; "
            "begin recording before the first Step",
            _engine.Time().frameCount));
    // At least 1, because EndOfFrame divides by it.
    _recording.hashEvery = std::max(1, hashEvery);
    nlohmann::json& h = _recording.header;
    h["seed"] = _engine.Seed();
    h["version"] = _engine.Application().version;
    h["screen"] = {_engine.Screen().width, _engine.Screen().height};
    nlohmann::json prefs = nlohmann::json::array();
    Preferences& store = _engine.Prefs();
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
    _engine.GetSystem<InputSystem>().SetOutsideEventListener([this](const InputEvent& event) {
        _recording.events.push_back(RecordedEvent{_engine.Time().frameCount, event});
    });
    _active = true;
}

void InputRecorder::Input() {
    if (!_active) return;
    const int64_t frame = _engine.Time().frameCount;
    // The frame's step as Step received it (a capture frame rate replaces it alike in a replay).
    _recording.frameDeltas.push_back(_engine.Time().unscaledDeltaTime);
    const glm::ivec2 screen(_engine.Screen().width, _engine.Screen().height);
    // Only changes are kept: a run that stays at 540 x 960 has a single entry, at its first frame.
    if (_recording.screens.empty() || _recording.screens.back().second != screen)
        _recording.screens.emplace_back(frame, screen);
}

void InputRecorder::EndOfFrame() {
    if (!_active) return;
    const int64_t frame = _engine.Time().frameCount;
    // Counts from 1, so with hashEvery 60 the checks fall on frames 59, 119 and so on, and with 1
    // on every frame.
    if ((frame + 1) % _recording.hashEvery != 0) return;
    RecordedCheck check;
    check.frame = frame;
    Check(check);
    _recording.checks.push_back(std::move(check));
}

// Each call moves the baseline in _lastObjects forward. The first finds it empty and so lists
// every object. Later, if A is the same, B has a new hash and C is missing, `changed` gets B and
// `gone` gets C.
void InputRecorder::Check(RecordedCheck& into) {
    StateSnapshot s = SnapshotState(_engine);
    into.total = s.total;
    into.parts = std::move(s.parts);
    std::unordered_map<std::string, uint64_t> now;
    now.reserve(s.objects.size());
    for (auto& [path, hash] : s.objects) {
        const auto it = _lastObjects.find(path);
        if (it == _lastObjects.end() || it->second != hash) into.changed.emplace_back(path, hash);
        // The path is moved from only after the lookup and the copy into `changed` are done with
        // it.
        now.emplace(std::move(path), hash);
    }
    for (const auto& [path, hash] : _lastObjects)
        if (!now.count(path)) into.gone.push_back(path);
    // The map's iteration order is unspecified; sorting makes the list depend on the paths alone.
    std::sort(into.gone.begin(), into.gone.end());
    _lastObjects = std::move(now);
}

const InputRecording& InputRecorder::Finish() {
    if (!_active) return _recording;
    _active = false;
    _finished = true;
    if (auto* input = _engine.FindSystem<InputSystem>()) input->SetOutsideEventListener({});
    // Events posted after the last frame (a window's quit key) never took effect.
    std::erase_if(_recording.events, [&](const RecordedEvent& e) { return e.frame >= _recording.Frames(); });
    // After 600 frames this is 599. If a periodic check already ran on that frame, this one lists
    // only what changed since it.
    _recording.finalCheck.frame = _recording.Frames() - 1;
    Check(_recording.finalCheck);
    _recording.hasFinalCheck = true;
    return _recording;
}

}  // namespace engine
