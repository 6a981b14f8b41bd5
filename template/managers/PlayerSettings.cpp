/*
 * Keeps four on/off switches in memory, loads them from the preferences store on waking and pushes
 * three of them to the sound controller, the music controller and vibration. The setters of those
 * three share one path: member, store, Apply, then OnChanged, so listeners see a state already
 * saved and applied. Sharing bypasses Apply and goes to the analytics service instead.
 */
#include "template/managers/PlayerSettings.h"

#include "engine/core/Format.h"
#include "engine/prefs/Preferences.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "sdk/haptics/Haptics.h"
#include "template/managers/MusicController.h"
#include "template/managers/SoundController.h"
#include "template/sdk/Services.h"

namespace TamberTemplate::Managers {

void PlayerSettings::Awake() {
    Singleton<PlayerSettings>::Awake();
    // The base has already asked for this object's destruction; going on would push a duplicate's
    // state onto the shared controllers.
    if (IsDuplicate()) return;
    _sound = Read(SOUND_KEY);
    _music = Read(MUSIC_KEY);
    _haptics = Read(HAPTICS_KEY);
    _shareUsage = Read(SHARE_USAGE_KEY, /*whenDamaged=*/false);
    Apply();
}

void PlayerSettings::Start() {
    if (IsDuplicate()) return;
    Apply();  // controllers created after this component have woken by now
}

// A missing key reads as on whatever whenDamaged says; the fallback covers only a stored value
// other than 0 or 1. A stored 7 gives true for music but false for sharing.
bool PlayerSettings::Read(const char* key, bool whenDamaged) const {
    engine::Preferences& prefs = Engine().Prefs();
    if (!prefs.HasKey(key)) return true;
    const int value = prefs.GetInt(key, -1);
    if (value == 0 || value == 1) return value == 1;
    engine::Log::Warning(
        engine::Format("Settings: the saved switch '{}' is damaged ({}); it is {} until changed", key,
                       prefs.GetString(key, std::to_string(value)), whenDamaged ? "on" : "off"));
    return whenDamaged;
}

void PlayerSettings::Save(const char* key, bool on) {
    Engine().Prefs().SetInt(key, on ? 1 : 0);
}

void PlayerSettings::Apply() {
    // Either controller may be absent; the switch then waits in its member for a later Apply.
    if (auto* sounds = SoundController::Instance()) sounds->SwitchSound(_sound);
    if (auto* music = MusicController::instance()) music->SwitchSound(_music);
    sdk::Haptics::SetEnabled(_haptics);
}

void PlayerSettings::SetSound(bool on) {
    _sound = on;
    Save(SOUND_KEY, on);
    Apply();
    OnChanged.Raise();
}

void PlayerSettings::SetMusic(bool on) {
    _music = on;
    Save(MUSIC_KEY, on);
    Apply();
    OnChanged.Raise();
}

void PlayerSettings::SetHaptics(bool on) {
    _haptics = on;
    Save(HAPTICS_KEY, on);
    Apply();
    OnChanged.Raise();
}

void PlayerSettings::SetShareUsage(bool on) {
    // Repeating the current value must not reach SetConsent, which would discard unsent reports.
    if (on == _shareUsage) return;
    _shareUsage = on;
    if (!on) Save(SHARE_USAGE_KEY, false);
    SDK::Services::Analytics().SetConsent(on, /*forgetUnsent=*/true);
    if (on) Save(SHARE_USAGE_KEY, true);
    OnChanged.Raise();
}

void PlayerSettings::Describe(engine::TypeBuilder<PlayerSettings>& t) {
    t.Method("SetSound", &PlayerSettings::SetSound);
    t.Method("SetMusic", &PlayerSettings::SetMusic);
    t.Method("SetHaptics", &PlayerSettings::SetHaptics);
    t.Method("ToggleSound", &PlayerSettings::ToggleSound);
    t.Method("ToggleMusic", &PlayerSettings::ToggleMusic);
    t.Method("ToggleHaptics", &PlayerSettings::ToggleHaptics);
    t.Method("SetShareUsage", &PlayerSettings::SetShareUsage);
    t.Method("ToggleShareUsage", &PlayerSettings::ToggleShareUsage);
}

NESTWORK_REGISTER(r.Component<PlayerSettings>());

}  // namespace TamberTemplate::Managers
