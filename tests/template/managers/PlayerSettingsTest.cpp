// The player's sound, music and vibration switches: saved at once, read back at the next launch,
// applied to the controllers and to vibration, and a damaged saved value read as on.
#include <gtest/gtest.h>

#include "engine/assets/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/prefs/Preferences.h"
#include "sdk/haptics/Haptics.h"
#include "support/GameTestFixture.h"
#include "template/managers/MusicController.h"
#include "template/managers/PlayerSettings.h"
#include "template/managers/SoundController.h"

namespace nestwork_test {
namespace {

using TamberTemplate::Managers::MusicController;
using TamberTemplate::Managers::PlayerSettings;
using TamberTemplate::Managers::SoundController;

// The pointers belong to the latest launch: each Launch call overwrites them, so a test that
// launches twice must read them again instead of keeping copies.
class PlayerSettingsTest : public GameTest {
protected:
    // A launch: sound and music controllers, then the settings, as the game's audio object has them.
    void Launch() {
        // Preferences written before this call are still there after it; both the relaunch test
        // and the damaged-value test depend on that.
        StartEngine();
        sounds = Make<SoundController>("Sounds");
        music = Make<MusicController>("Music", [this](MusicController& m) { m.sceneMusics = {{-1, &song}}; });
        settings = Make<PlayerSettings>("Settings");
        E().StepFrames(2, 1.0f / 60);
    }

    // The controllers get the address of this clip, so it is a member that outlives each launch of
    // the test.
    engine::AudioClip song{5000, 1, 1000};
    SoundController* sounds = nullptr;
    MusicController* music = nullptr;
    PlayerSettings* settings = nullptr;
};

TEST_F(PlayerSettingsTest, EverythingIsOnAtTheFirstLaunch) {
    Launch();
    EXPECT_TRUE(settings->Sound() && settings->Music() && settings->Haptics());
    EXPECT_TRUE(sounds->isOn());
    EXPECT_FALSE(music->MusicSource()->mute);
    EXPECT_TRUE(sdk::Haptics::IsEnabled());
}

TEST_F(PlayerSettingsTest, SwitchesAreSavedAtOnceAppliedAndRememberedAtTheNextLaunch) {
    Launch();
    // Music goes through the toggle and the other two through setters, so both ways of changing a
    // switch are covered. The toggle turns music off because a first launch starts with it on.
    settings->SetSound(false);
    settings->ToggleMusic();
    settings->SetHaptics(false);
    EXPECT_FALSE(sounds->isOn());
    EXPECT_TRUE(music->MusicSource()->mute);
    EXPECT_FALSE(sdk::Haptics::IsEnabled());
    // The fallback of -1 tells a saved 0 from a key that was never written.
    EXPECT_EQ(E().Prefs().GetInt(PlayerSettings::SOUND_KEY, -1), 0);

    Launch();
    EXPECT_FALSE(settings->Sound());
    EXPECT_FALSE(settings->Music());
    EXPECT_FALSE(settings->Haptics());
    EXPECT_FALSE(sounds->isOn());
    ASSERT_NE(music->MusicSource(), nullptr);
    EXPECT_TRUE(music->MusicSource()->mute) << "muted from its first frame";
    EXPECT_TRUE(music->MusicSource()->IsPlaying());
    EXPECT_FALSE(sdk::Haptics::IsEnabled());

    // Only sound is flipped back, so the third launch shows that each switch is saved on its own.
    settings->ToggleSound();
    Launch();
    EXPECT_TRUE(settings->Sound());
    EXPECT_FALSE(settings->Music());
}

TEST_F(PlayerSettingsTest, ADamagedSavedSwitchIsOnWithAWarningAndStaysUntilChanged) {
    // Two kinds of damage: an integer that is no switch value, and text under a key meant for a
    // number.
    E().Prefs().SetInt(PlayerSettings::MUSIC_KEY, 7);
    E().Prefs().SetString(PlayerSettings::HAPTICS_KEY, "yes");
    Launch();
    EXPECT_TRUE(settings->Music());
    EXPECT_TRUE(settings->Haptics());
    EXPECT_TRUE(Logged(engine::LogLevel::Warning, "the saved switch 'settings_music_on' is damaged (7)"));
    EXPECT_TRUE(Logged(engine::LogLevel::Warning, "the saved switch 'settings_haptics_on' is damaged (yes)"));
    EXPECT_EQ(E().Prefs().GetInt(PlayerSettings::MUSIC_KEY), 7) << "nothing saved is overwritten by reading";
    // An explicit change is what finally replaces the damaged 7, here with 0.
    settings->SetMusic(false);
    EXPECT_EQ(E().Prefs().GetInt(PlayerSettings::MUSIC_KEY, -1), 0);
}

}  // namespace
}  // namespace nestwork_test
