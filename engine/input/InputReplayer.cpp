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
    const glm::vec3 p = object.transform()->LocalPosition();
    return fmt::format("in the replay: local position ({:.4f}, {:.4f}, {:.4f}), {}, {} components", p.x, p.y,
                       p.z, object.ActiveSelf() ? "active" : "inactive", object.Components().size());
}

}  // namespace

InputReplayer::InputReplayer(engine::Engine& engine) : engine_(engine) {}

// Systems go together with their engine, in no set order: the input system is left alone here.
InputReplayer::~InputReplayer() = default;

void InputReplayer::Begin(InputRecording recording) {
    if (active_ || next_ > 0) {
        Log::Error("InputReplayer::Begin: this engine already replays a recording; one per engine");
        return;
    }
    if (engine_.Time().frameCount != 0)
        Log::Error(fmt::format("InputReplayer::Begin after {} frames: a replay must start from a fresh engine",
                               engine_.Time().frameCount));
    recording_ = std::move(recording);
    const nlohmann::json& h = recording_.header;
    if (const auto it = h.find("version"); it != h.end() && it->is_string() &&
                                            it->get<std::string>() != engine_.Application().version)
        Log::Warning(fmt::format("Replay: recorded with version {}, replayed with {}; it may not match",
                                 it->get<std::string>(), engine_.Application().version));
    if (const auto it = h.find("preferences"); it != h.end() && it->is_array()) {
        Preferences& store = engine_.Prefs();
        for (const auto& entry : *it) {
            if (!entry.is_array() || entry.size() != 3 || !entry[0].is_string() || !entry[1].is_string()) {
                Log::Error(fmt::format("Replay: a saved preference of the recording is not [key, type, value]: {}",
                                       entry.dump()));
                continue;
            }
            const std::string key = entry[0].get<std::string>();
            const std::string type = entry[1].get<std::string>();
            const nlohmann::json& value = entry[2];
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
    engine_.GetSystem<InputSystem>().SetOutsideEventsBlocked(true);
    active_ = true;
}

float InputReplayer::BeginFrame() {
    if (!active_ || Finished()) return 1.0f / 60.0f;
    const int64_t frame = next_++;
    while (nextScreen_ < recording_.screens.size() && recording_.screens[nextScreen_].first <= frame) {
        engine_.Screen().width = recording_.screens[nextScreen_].second.x;
        engine_.Screen().height = recording_.screens[nextScreen_].second.y;
        ++nextScreen_;
    }
    // A window of another size sets its own between frames: the recording's size holds.
    if (nextScreen_ > 0) {
        engine_.Screen().width = recording_.screens[nextScreen_ - 1].second.x;
        engine_.Screen().height = recording_.screens[nextScreen_ - 1].second.y;
    }
    InputSystem& input = engine_.GetSystem<InputSystem>();
    while (nextEvent_ < recording_.events.size() && recording_.events[nextEvent_].frame <= frame)
        input.PostReplayed(recording_.events[nextEvent_++].event);
    return recording_.frameDeltas[static_cast<size_t>(frame)];
}

void InputReplayer::EndOfFrame() {
    if (!active_) return;
    const int64_t frame = engine_.Time().frameCount;
    while (nextCheck_ < recording_.checks.size() && recording_.checks[nextCheck_].frame <= frame) {
        const RecordedCheck& check = recording_.checks[nextCheck_++];
        if (check.frame == frame) Compare(check, frame);
    }
}

void InputReplayer::Compare(const RecordedCheck& check, int64_t frame) {
    for (const std::string& path : check.gone) recordedObjects_.erase(path);
    for (const auto& [path, hash] : check.changed) recordedObjects_[path] = hash;
    if (result_.diverged) return;
    const StateSnapshot live = SnapshotState(engine_);
    ++result_.checksCompared;
    if (live.total == check.total) {
        result_.lastMatch = frame;
        return;
    }
    result_.diverged = true;
    result_.frame = frame;
    result_.what = FirstDifference(live, check);
    result_.message = fmt::format(
        "replay differs from the recording at frame {} ({}): {}", frame,
        result_.lastMatch >= 0 ? fmt::format("the check at frame {} matched", result_.lastMatch)
                               : std::string("the first check"),
        result_.what);
}

std::string InputReplayer::FirstDifference(const StateSnapshot& live, const RecordedCheck& check) const {
    std::unordered_set<std::string> seen;
    for (size_t i = 0; i < live.objects.size(); ++i) {
        const auto& [path, hash] = live.objects[i];
        seen.insert(path);
        const auto it = recordedObjects_.find(path);
        if (it == recordedObjects_.end())
            return fmt::format("object '{}' is not in the recording ({})", path, Describe(*live.objectPointers[i]));
        if (it->second != hash)
            return fmt::format("object '{}' differs ({})", path, Describe(*live.objectPointers[i]));
    }
    // The recording's objects that the replay lacks, the first by path.
    std::string missing;
    for (const auto& [path, hash] : recordedObjects_)
        if (!seen.count(path) && (missing.empty() || path < missing)) missing = path;
    if (!missing.empty()) return fmt::format("object '{}' of the recording is missing in the replay", missing);
    std::string parts;  // every part that differs: one cause shows in several (a step: time and input)
    for (const auto& [name, hash] : live.parts) {
        const auto it = std::find_if(check.parts.begin(), check.parts.end(),
                                     [&name = name](const auto& p) { return p.first == name; });
        if (it == check.parts.end()) return fmt::format("the replay has state '{}' that the recording has not", name);
        if (it->second != hash) parts += (parts.empty() ? "" : ", ") + name;
    }
    if (!parts.empty()) return "the engine's state differs: " + parts;
    for (const auto& [name, hash] : check.parts) {
        const bool here = std::any_of(live.parts.begin(), live.parts.end(), [&name = name](const auto& p) { return p.first == name; });
        if (!here) return fmt::format("the recording has state '{}' that the replay has not", name);
    }
    return "the state hash differs";
}

const ReplayResult& InputReplayer::Finish() {
    if (!active_) return result_;
    active_ = false;
    if (auto* input = engine_.FindSystem<InputSystem>()) input->SetOutsideEventsBlocked(false);
    result_.frames = next_;
    const StateSnapshot live = SnapshotState(engine_);
    result_.finalHash = live.total;
    if (recording_.hasFinalCheck && Finished()) {
        Compare(recording_.finalCheck, recording_.finalCheck.frame);
    }
    return result_;
}

}  // namespace engine
