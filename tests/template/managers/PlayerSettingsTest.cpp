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
#include "template/sdk/Services.h"

namespace nestwork_test {
namespace {

using TamberTemplate::Managers::MusicController;
using TamberTemplate::Managers::PlayerSettings;
using TamberTemplate::Managers::SoundController;

// Runs the player's switches through one or more simulated launches and checks three things each
// time: the value the settings report, the value in the preferences, and the effect on the
// controllers, vibration or analytics. The preferences outlast a new engine start, which is what
// lets a test save in one launch and read in the next, or plant a damaged value before the first.
// Each launch makes new components and replaces the fixture's pointers, so nothing fetched from an
// earlier launch should be used after it.
class PlayerSettingsTest : public GameTest {
protected:
    // A launch: sound and music controllers, then the settings, as the game's audio object has them.
    void Launch() {
        // Starts a new engine, so the components of the launch before are replaced while the saved
        // preferences remain.
        StartEngine();
        sounds = Make<SoundController>("Sounds");
        // The entry uses index -1 because no scene is loaded from a build list here; the tests
        // below rely on the song playing under that index.
        music = Make<MusicController>("Music", [this](MusicController& m) { m.sceneMusics = {{-1, &song}}; });
        settings = Make<PlayerSettings>("Settings");
        // Gives the components time to start. The tests use MusicSource() right after a launch,
        // and the music player must exist by then.
        E().StepFrames(2, 1.0f / 60);
    }

    // Five seconds at 1000 Hz. It is a member so that it stays alive through every launch of a
    // test.
    engine::AudioClip song{5000, 1, 1000};
    SoundController* sounds = nullptr;
    MusicController* music = nullptr;
    PlayerSettings* settings = nullptr;
};

TEST_F(PlayerSettingsTest, EverythingIsOnAtTheFirstLaunch) {
    Launch();
    // Nothing has been saved yet, so these are the defaults for missing keys.
    EXPECT_TRUE(settings->Sound() && settings->Music() && settings->Haptics());
    EXPECT_TRUE(sounds->isOn());
    EXPECT_FALSE(music->MusicSource()->mute);
    EXPECT_TRUE(sdk::Haptics::IsEnabled());
}

TEST_F(PlayerSettingsTest, SwitchesAreSavedAtOnceAppliedAndRememberedAtTheNextLaunch) {
    Launch();
    settings->SetSound(false);
    // Toggling starts from the default, on, so this switches the music off.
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

    // Changes only the sound before the third launch. Sound coming back on while music stays off
    // shows that each switch is stored by itself.
    settings->ToggleSound();
    Launch();
    EXPECT_TRUE(settings->Sound());
    EXPECT_FALSE(settings->Music());
}

TEST_F(PlayerSettingsTest, ADamagedSavedSwitchIsOnWithAWarningAndStaysUntilChanged) {
    // Planted before the launch, since the settings read their keys as they start. The saved forms
    // are 0 and 1, so 7 is damaged, and so is text where a number belongs.
    E().Prefs().SetInt(PlayerSettings::MUSIC_KEY, 7);
    E().Prefs().SetString(PlayerSettings::HAPTICS_KEY, "yes");
    Launch();
    EXPECT_TRUE(settings->Music());
    EXPECT_TRUE(settings->Haptics());
    EXPECT_TRUE(Logged(engine::LogLevel::Warning, "the saved switch 'settings_music_on' is damaged (7)"));
    EXPECT_TRUE(Logged(engine::LogLevel::Warning, "the saved switch 'settings_haptics_on' is damaged (yes)"));
    EXPECT_EQ(E().Prefs().GetInt(PlayerSettings::MUSIC_KEY), 7) << "nothing saved is overwritten by reading";
    // An explicit change is what replaces the damaged 7, here with 0.
    settings->SetMusic(false);
    EXPECT_EQ(E().Prefs().GetInt(PlayerSettings::MUSIC_KEY, -1), 0);
}

TEST_F(PlayerSettingsTest, SharingUsageDataIsRememberedAndSwitchingItEitherWayForgetsTheUnsentReports) {
    Launch();
    // Good for this launch only; after the next one the service is fetched afresh.
    sdk::Analytics& analytics = TamberTemplate::SDK::Services::Analytics();
    EXPECT_TRUE(settings->ShareUsage());
    EXPECT_TRUE(analytics.Consent());
    analytics.LevelStarted(1);
    analytics.LevelCompleted(1);
    ASSERT_EQ(analytics.Outbox().Count(), 2);

    // On to off: consent is withdrawn and the two waiting reports go, taking the count from 2 to
    // 0.
    settings->ToggleShareUsage();
    EXPECT_FALSE(analytics.Consent());
    EXPECT_EQ(analytics.Outbox().Count(), 0) << "what was not sent is deleted";
    EXPECT_EQ(E().Prefs().GetInt(PlayerSettings::SHARE_USAGE_KEY, -1), 0);
    analytics.LevelStarted(2);
    EXPECT_EQ(analytics.Outbox().Count(), 1) << "still kept on the device for the player's own dump";
    // Sharing is already off, so this must not count as a switch. If it did, the report just made
    // would be deleted.
    settings->SetShareUsage(false);  // no change: nothing deleted
    EXPECT_EQ(analytics.Outbox().Count(), 1);

    Launch();  // the next launch: the service opens without consent
    EXPECT_FALSE(settings->ShareUsage());
    EXPECT_FALSE(TamberTemplate::SDK::Services::Analytics().Consent());
    // Off to on also empties the outbox, so giving consent covers only reports made from then on.
    settings->SetShareUsage(true);
    EXPECT_TRUE(TamberTemplate::SDK::Services::Analytics().Consent());
    EXPECT_EQ(TamberTemplate::SDK::Services::Analytics().Outbox().Count(), 0)
        << "reports made while sharing was off are never sent";
    EXPECT_EQ(E().Prefs().GetInt(PlayerSettings::SHARE_USAGE_KEY, -1), 1);
}

TEST_F(PlayerSettingsTest, ADamagedSharingSwitchReadsAsOff) {
    // The other switches read a damaged value as on. This one reads it as off, so consent is never
    // taken from a value that cannot be read.
    E().Prefs().SetString(PlayerSettings::SHARE_USAGE_KEY, "maybe");
    Launch();
    EXPECT_FALSE(settings->ShareUsage());
    EXPECT_FALSE(TamberTemplate::SDK::Services::Analytics().Consent());
    EXPECT_TRUE(Logged(engine::LogLevel::Warning, "the saved switch 'settings_share_usage_on' is damaged (maybe); it is off"));
}

}  // namespace
}  // namespace nestwork_test
