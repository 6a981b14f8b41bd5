#pragma once
// PlayerSettings: the player's switches for sound effects, music and vibration, remembered across
// launches in the preferences store (SOUND_KEY, MUSIC_KEY, HAPTICS_KEY: 1 on, 0 off; absent: on).
//
// At creation it reads the saved switches; at creation and again before its first frame it
// applies them: SoundController::Instance()->SwitchSound, MusicController::instance()->
// SwitchSound, sdk::Haptics::SetEnabled. Each Set* saves at once and applies. A saved value that
// is not 0 or 1 (a damaged or hand-edited store) is logged as a warning and reads as on; it is
// left in the store until the player changes that switch.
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

    engine::Notification<> OnChanged;  // raised after any switch changed

    bool Sound() const { return _sound; }
    bool Music() const { return _music; }
    bool Haptics() const { return _haptics; }
    void SetSound(bool on);
    void SetMusic(bool on);
    void SetHaptics(bool on);
    void ToggleSound() { SetSound(!_sound); }
    void ToggleMusic() { SetMusic(!_music); }
    void ToggleHaptics() { SetHaptics(!_haptics); }
    // Applies the switches to the sound and music controllers and to vibration now.
    void Apply();

    static void Describe(engine::TypeBuilder<PlayerSettings>& t);

protected:
    void Awake() override;
    void Start() override;

private:
    bool Read(const char* key) const;
    void Save(const char* key, bool on);

    bool _sound = true;
    bool _music = true;
    bool _haptics = true;
};

}  // namespace TamberTemplate::Managers
