/*
 * Keeps the presets played and the on/off switch together in one HapticsRecord, held in the
 * current engine's Storage. Play consults the switch, then appends and logs; the other calls read
 * or change the same record. Each call looks the engine up anew, so none holds on to a record from
 * an earlier run.
 */
#include "sdk/haptics/Haptics.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace sdk {

namespace {
// Per-run record of the presets played.
struct HapticsRecord {
    std::vector<HapticPreset> played;
    bool enabled = true;
};
}  // namespace

void Haptics::Play(HapticPreset preset) {
    if (engine::Engine* e = engine::Engine::CurrentOrNull()) {
        HapticsRecord& record = e->Storage<HapticsRecord>();
        if (!record.enabled) return;
        // The list grows until ClearPlayed empties it.
        record.played.push_back(preset);
    }
    engine::Log::Debug(fmt::format("Haptics: {}", PresetName(preset)));
}

const std::vector<HapticPreset>& Haptics::Played() {
    // A static, because the function returns a reference that must outlive the call.
    static const std::vector<HapticPreset> NONE;
    engine::Engine* e = engine::Engine::CurrentOrNull();
    return e ? e->Storage<HapticsRecord>().played : NONE;
}

void Haptics::ClearPlayed() {
    if (engine::Engine* e = engine::Engine::CurrentOrNull()) e->Storage<HapticsRecord>().played.clear();
}

void Haptics::SetEnabled(bool enabled) {
    if (engine::Engine* e = engine::Engine::CurrentOrNull()) e->Storage<HapticsRecord>().enabled = enabled;
}

bool Haptics::IsEnabled() {
    engine::Engine* e = engine::Engine::CurrentOrNull();
    // Without an engine there is no switch to read, so the default, on, is reported.
    return !e || e->Storage<HapticsRecord>().enabled;
}

const char* Haptics::PresetName(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::Selection:
            return "Selection";
        case HapticPreset::Success:
            return "Success";
        case HapticPreset::Failure:
            return "Failure";
        case HapticPreset::RigidImpact:
            return "RigidImpact";
    }
    return "Unknown";
}

}  // namespace sdk
