#pragma once
// Haptics: the phone's vibration presets. There is no vibration device here: every play is
// recorded in the running engine's per-run storage (tests read Played()) and logged at debug
// level as "Haptics: <Preset>". The player may switch vibration off (SetEnabled(false), per run):
// plays are then neither recorded nor logged.
//
//     sdk::Haptics::Play(sdk::HapticPreset::RigidImpact);
#include <vector>

namespace sdk {

enum class HapticPreset { Selection, Success, Failure, RigidImpact };

class Haptics {
public:
    // Plays a preset: records it in this run and logs it. Without a running engine it is only
    // logged.
    static void Play(HapticPreset preset);
    // The presets played in this run, oldest first (empty without a running engine).
    static const std::vector<HapticPreset>& Played();
    // Forgets the presets played so far in this run.
    static void ClearPlayed();
    // Vibration on (the default) or off for the rest of this run.
    static void SetEnabled(bool enabled);
    static bool IsEnabled();
    // "Selection", "Success", "Failure" or "RigidImpact".
    static const char* PresetName(HapticPreset preset);
};

}  // namespace sdk
