#pragma once
// PlayerSettings: the player's switches for sound effects, music and vibration, and whether
// anonymous usage data is shared, remembered across launches in the preferences store
// (SOUND_KEY, MUSIC_KEY, HAPTICS_KEY, SHARE_USAGE_KEY: 1 on, 0 off; absent: on).
//
// Sharing goes to the analytics service (SDK::Services::Analytics(), which reads the saved switch
// when it opens): off, nothing is sent; switching either way empties the report outbox, so what
// was recorded while sharing was off is never sent and what was not sent yet when it was switched
// off is deleted. Saved before the outbox is emptied when switched off, after it when switched on,
// so a run stopped half-way never sends anything the player did not allow.
//
// At creation it reads the saved switches; at creation and again before its first frame it
// applies them: SoundController::Instance()->SwitchSound, MusicController::instance()->
// SwitchSound, sdk::Haptics::SetEnabled. Each Set* saves at once and applies. A saved value that
// is not 0 or 1 (a damaged or hand-edited store) is logged as a warning and reads as on (the
// sharing switch: as off, so a damaged value never shares); it is left in the store until the
// player changes that switch.
#include "engine/events/Notification.h"
#include "template/managers/Singleton.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace TamberTemplate::Managers {

class PlayerSettings : public Singleton<PlayerSettings> {
public:
    static constexpr const char* SOUND_KEY = "settings_sound_on";
    static constexpr const char* MUSIC_KEY = "settings_music_on";
    static constexpr const char* HAPTICS_KEY = "settings_haptics_on";
    static constexpr const char* SHARE_USAGE_KEY = "settings_share_usage_on";

    engine::Notification<> OnChanged;  // raised after any switch changed

    bool Sound() const { return _sound; }
    bool Music() const { return _music; }
    bool Haptics() const { return _haptics; }
    bool ShareUsage() const { return _shareUsage; }
    void SetSound(bool on);
    void SetMusic(bool on);
    void SetHaptics(bool on);
    void SetShareUsage(bool on);
    void ToggleSound() { SetSound(!_sound); }
    void ToggleMusic() { SetMusic(!_music); }
    void ToggleHaptics() { SetHaptics(!_haptics); }
    void ToggleShareUsage() { SetShareUsage(!_shareUsage); }
    // Applies the switches to the sound and music controllers and to vibration now.
    void Apply();

    static void Describe(engine::TypeBuilder<PlayerSettings>& t);

protected:
    void Awake() override;
    void Start() override;

private:
    bool Read(const char* key, bool whenDamaged = true) const;
    void Save(const char* key, bool on);

    bool _sound = true;
    bool _music = true;
    bool _haptics = true;
    bool _shareUsage = true;
};

}  // namespace TamberTemplate::Managers
