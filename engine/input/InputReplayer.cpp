/*
 * Feeds a recorded run back into an engine and finds the first point where the result departs from
 * it. Begin stores the recording and shuts out other input. BeginFrame then prepares each step and
 * hands back its time step, and EndOfFrame compares the state once that step is done. Four cursors
 * (_next, _nextScreen, _nextEvent, _nextCheck) only move forward through the recording's lists, so
 * those lists must be sorted by frame. Compare keeps _recordedObjects up to date from check to
 * check, and FirstDifference reads that map to name the culprit. Finish lifts the block and makes
 * the last comparison.
 */
#include "engine/input/InputReplayer.h"

#include <fmt/format.h>

#include <unordered_set>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StateHash.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/Preferences.h"

namespace engine {
namespace {

// What a person needs to find the object in the replay: where it is and whether it is active.
std::string Describe(const GameObject& object) {
    // The position is rounded to four decimals, so an object whose hash differs by a tiny step can
    // still print the same numbers as in the recorded run.
    const glm::vec3 p = object.transform()->LocalPosition();
    return fmt::format("in the replay: local position ({:.4f}, {:.4f}, {:.4f}), {}, {} components", p.x, p.y,
                       p.z, object.ActiveSelf() ? "active" : "inactive", object.Components().size());
}

}  // namespace

InputReplayer::InputReplayer(engine::Engine& engine) : _engine(engine) {}

// Systems go together with their engine, in no set order: the input system is left alone here.
InputReplayer::~InputReplayer() = default;

void InputReplayer::Begin(InputRecording recording) {
    // _next is not reset by Finish, so once a frame has been prepared a second Begin is refused
    // even after the replay has ended.
    if (_active || _next > 0) {
        Log::Error("InputReplayer::Begin: this engine already replays a recording; one per engine");
        return;
    }
    // This is only logged: the replay still starts, and a mismatch then shows up in the checks.
    if (_engine.Time().frameCount != 0)
        Log::Error(fmt::format("InputReplayer::Begin after {} frames: a replay must start from a fresh engine",
                               _engine.Time().frameCount));
    _recording = std::move(recording);
    const nlohmann::json& h = _recording.header;
    // A header without a version, or with one that is not a string, passes silently.
    if (const auto it = h.find("version"); it != h.end() && it->is_string() &&
                                            it->get<std::string>() != _engine.Application().version)
        Log::Warning(fmt::format("Replay: recorded with version {}, replayed with {}; it may not match",
                                 it->get<std::string>(), _engine.Application().version));
    if (const auto it = h.find("preferences"); it != h.end() && it->is_array()) {
        Preferences& store = _engine.Prefs();
        for (const auto& entry : *it) {
            // A malformed entry is logged and skipped; the entries after it are still restored.
            if (!entry.is_array() || entry.size() != 3 || !entry[0].is_string() || !entry[1].is_string()) {
                Log::Error(fmt::format("Replay: a saved preference of the recording is not [key, type, value]: {}",
                                       entry.dump()));
                continue;
            }
            const std::string key = entry[0].get<std::string>();
            const std::string type = entry[1].get<std::string>();
            const nlohmann::json& value = entry[2];
            // The stored type name and the JSON type must agree. A "float" saved as 1 is accepted,
            // since is_number covers integers, but an "int" saved as 1.0 is refused and logged.
            if (type == "int" && value.is_number_integer())
                store.SetInt(key, value.get<int32_t>());
            else if (type == "float" && value.is_number())
                store.SetFloat(key, value.get<float>());
            else if (type == "float" && value.is_null())  // JSON has no NaN: a NaN was saved as null
                store.SetFloat(key, std::numeric_limits<float>::quiet_NaN());
            else if (type == "string" && value.is_string())
                store.SetString(key, value.get<std::string>());
            else
                Log::Error(fmt::format("Replay: the saved preference '{}' of the recording is not a {}", key, type));
        }
    }
    // From here events reach the queue from outside a frame only through PostReplayed, which
    // BeginFrame uses.
    _engine.GetSystem<InputSystem>().SetOutsideEventsBlocked(true);
    _active = true;
}

float InputReplayer::BeginFrame() {
    // Past the end _next stays put, so a loop that goes on stepping gets a steady 1/60 and no more
    // recorded input.
    if (!_active || Finished()) return 1.0f / 60.0f;
    // The zero-based index of the frame about to be stepped. _next moves on at once, so Finished()
    // is already true while the last frame is being stepped.
    const int64_t frame = _next++;
    // Takes every size due by now, the last one winning. With sizes at frames 0 and 30, frame 0
    // moves _nextScreen to 1 and frame 30 moves it to 2.
    while (_nextScreen < _recording.screens.size() && _recording.screens[_nextScreen].first <= frame) {
        _engine.Screen().width = _recording.screens[_nextScreen].second.x;
        _engine.Screen().height = _recording.screens[_nextScreen].second.y;
        ++_nextScreen;
    }
    // A window of another size sets its own between frames: the recording's size holds.
    if (_nextScreen > 0) {
        // _nextScreen - 1 is the size applied last. Before the first recorded size the engine's
        // own stays.
        _engine.Screen().width = _recording.screens[_nextScreen - 1].second.x;
        _engine.Screen().height = _recording.screens[_nextScreen - 1].second.y;
    }
    InputSystem& input = _engine.GetSystem<InputSystem>();
    // The events are only queued here; the Input phase of the step that follows applies them, so
    // this must run before Step.
    while (_nextEvent < _recording.events.size() && _recording.events[_nextEvent].frame <= frame)
        input.PostReplayed(_recording.events[_nextEvent++].event);
    return _recording.frameDeltas[static_cast<size_t>(frame)];
}

void InputReplayer::EndOfFrame() {
    if (!_active) return;
    const int64_t frame = _engine.Time().frameCount;
    // Checks of earlier frames are passed over uncompared, so the cursor cannot get stuck on one.
    while (_nextCheck < _recording.checks.size() && _recording.checks[_nextCheck].frame <= frame) {
        const RecordedCheck& check = _recording.checks[_nextCheck++];
        if (check.frame == frame) Compare(check, frame);
    }
}

void InputReplayer::Compare(const RecordedCheck& check, int64_t frame) {
    // A check lists only what vanished or changed, so the full set of recorded hashes is built up
    // here. Removals go first: a path in both lists ends up present with its new hash. This must
    // precede FirstDifference, which reads the map.
    for (const std::string& path : check.gone) _recordedObjects.erase(path);
    for (const auto& [path, hash] : check.changed) _recordedObjects[path] = hash;
    // After the first difference no more snapshots are taken, and the frame, the message and
    // checksCompared keep their values.
    if (_result.diverged) return;
    const StateSnapshot live = SnapshotState(_engine);
    ++_result.checksCompared;
    // Equal totals settle the check; the walk through the objects is needed only on a mismatch.
    if (live.total == check.total) {
        _result.lastMatch = frame;
        return;
    }
    _result.diverged = true;
    _result.frame = frame;
    _result.what = FirstDifference(live, check);
    _result.message = fmt::format(
        "replay differs from the recording at frame {} ({}): {}", frame,
        _result.lastMatch >= 0 ? fmt::format("the check at frame {} matched", _result.lastMatch)
                               : std::string("the first check"),
        _result.what);
}

// Expects _recordedObjects to be brought up to this check already. Objects are tried before engine
// parts, so the answer names an object whenever one can be blamed.
std::string InputReplayer::FirstDifference(const StateSnapshot& live, const RecordedCheck& check) const {
    std::unordered_set<std::string> seen;
    for (size_t i = 0; i < live.objects.size(); ++i) {
        const auto& [path, hash] = live.objects[i];
        seen.insert(path);
        const auto it = _recordedObjects.find(path);
        if (it == _recordedObjects.end())
            return fmt::format("object '{}' is not in the recording ({})", path, Describe(*live.objectPointers[i]));
        if (it->second != hash)
            return fmt::format("object '{}' differs ({})", path, Describe(*live.objectPointers[i]));
    }
    // The recording's objects that the replay lacks, the first by path.
    std::string missing;
    // The map has no fixed order, so taking the smallest path gives the same report each time.
    for (const auto& [path, hash] : _recordedObjects)
        if (!seen.count(path) && (missing.empty() || path < missing)) missing = path;
    if (!missing.empty()) return fmt::format("object '{}' of the recording is missing in the replay", missing);
    std::string parts;  // every part that differs: one cause shows in several (a step: time and input)
    for (const auto& [name, hash] : live.parts) {
        const auto it = std::find_if(check.parts.begin(), check.parts.end(),
                                     [&name = name](const auto& p) { return p.first == name; });
        // Parts are matched by name, not position. A part unknown to the recording is reported at
        // once, ahead of any names gathered so far.
        if (it == check.parts.end()) return fmt::format("the replay has state '{}' that the recording has not", name);
        // If time and input both differ, parts grows to "time" and then "time, input".
        if (it->second != hash) parts += (parts.empty() ? "" : ", ") + name;
    }
    if (!parts.empty()) return "the engine's state differs: " + parts;
    for (const auto& [name, hash] : check.parts) {
        const bool here = std::any_of(live.parts.begin(), live.parts.end(), [&name = name](const auto& p) { return p.first == name; });
        if (!here) return fmt::format("the recording has state '{}' that the replay has not", name);
    }
    // Reached when objects and parts agree one by one and yet the totals do not.
    return "the state hash differs";
}

const ReplayResult& InputReplayer::Finish() {
    // A repeated call returns the stored result without taking another snapshot.
    if (!_active) return _result;
    _active = false;
    if (auto* input = _engine.FindSystem<InputSystem>()) input->SetOutsideEventsBlocked(false);
    _result.frames = _next;
    const StateSnapshot live = SnapshotState(_engine);
    _result.finalHash = live.total;
    // A replay stopped early skips the final check, as its state belongs to another moment. After
    // an earlier difference Compare leaves the result as it is.
    if (_recording.hasFinalCheck && Finished()) {
        Compare(_recording.finalCheck, _recording.finalCheck.frame);
    }
    return _result;
}

}  // namespace engine
