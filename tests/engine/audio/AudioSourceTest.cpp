// Audio sources headless: playback time follows real (unscaled) time, ends or loops at the
// clip's end, and play / stop / pause / mute behave as a player expects.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace {

// Starts a source on a one-second clip, steps an engine by hand with chosen frame lengths, and
// reads back the source's state after the steps. The fixture holds the engine, the clip and one
// source on an active object; a test calls Play itself and then looks at IsPlaying and Time. The
// playback clock moves when the engine is stepped, so Time read straight after Play is exactly 0.
// Steps of 0.25 s and 0.5 s divide the clip evenly, which lets the tests land exactly on its end.
class AudioSourceTest : public ::testing::Test {
protected:
    engine::Engine e;
    engine::AudioClip clip{44100, 2, 44100};  // 1 second
    engine::AudioSource* src = nullptr;
    void SetUp() override {
        src = e.ActiveScene().CreateObject("speaker")->AddComponent<engine::AudioSource>();
        // Turned off so that a test's own Play call is what starts this source.
        src->playOnAwake = false;
        src->clip = &clip;
    }
};

TEST_F(AudioSourceTest, TimeAdvancesWithUnscaledTimeAndStopsAtTheEnd) {
    e.Time().timeScale = 0.0f;  // a paused game still plays its sounds
    src->Play();
    EXPECT_TRUE(src->IsPlaying());
    EXPECT_EQ(src->Time(), 0.0f);
    e.StepFrames(3, 0.25f);
    EXPECT_NEAR(src->Time(), 0.75f, 1e-5f);
    EXPECT_TRUE(src->IsPlaying());
    // The fourth quarter second brings the clock to exactly 1 s. Reaching the length already
    // counts as the end, and the clock goes back to 0 instead of resting at 1.
    e.Step(0.25f);
    EXPECT_FALSE(src->IsPlaying());
    EXPECT_EQ(src->Time(), 0.0f);
}

TEST_F(AudioSourceTest, LoopingSourceWrapsAround) {
    src->loop = true;
    src->Play();
    // 5 x 0.25 s is 1.25 s, one full pass plus 0.25 s of the next.
    e.StepFrames(5, 0.25f);
    EXPECT_TRUE(src->IsPlaying());
    EXPECT_NEAR(src->Time(), 0.25f, 1e-5f);
}

TEST_F(AudioSourceTest, MuteAndVolumeDoNotStopTheClock) {
    src->mute = true;
    src->volume = 0.0f;
    src->Play();
    e.Step(0.5f);
    EXPECT_NEAR(src->Time(), 0.5f, 1e-5f);
}

TEST_F(AudioSourceTest, PlayRestartsStopRewindsPauseHolds) {
    src->Play();
    e.Step(0.5f);
    // Play on a source that is already playing goes back to the start, so the 0.5 s played so far
    // is dropped.
    src->Play();
    EXPECT_EQ(src->Time(), 0.0f);
    e.Step(0.25f);
    src->Pause();
    EXPECT_FALSE(src->IsPlaying());
    // Half a second passes while paused and must not be added: the clock is still at 0.25 s when
    // UnPause resumes it.
    e.Step(0.5f);
    EXPECT_NEAR(src->Time(), 0.25f, 1e-5f);
    src->UnPause();
    e.Step(0.25f);
    EXPECT_NEAR(src->Time(), 0.5f, 1e-5f);
    src->Stop();
    EXPECT_FALSE(src->IsPlaying());
    EXPECT_EQ(src->Time(), 0.0f);
}

TEST_F(AudioSourceTest, DisablingStopsAndMisuseWarns) {
    src->Play();
    src->gameObject()->SetActive(false);
    EXPECT_FALSE(src->IsPlaying());

    // The warnings below are expected, so they are kept off the console; the engine's log records
    // still collect them for the checks.
    engine::Log::SetConsoleEnabled(false);
    src->Play();  // inactive object
    src->gameObject()->SetActive(true);
    // The object is active again by now, so the missing clip is the one thing left for the next
    // Play to warn about.
    src->clip = nullptr;
    src->Play();
    engine::Log::SetConsoleEnabled(true);
    EXPECT_FALSE(src->IsPlaying());
    EXPECT_TRUE(e.LogRecords().Contains(engine::LogLevel::Warning, "cannot play a disabled audio source"));
    EXPECT_TRUE(e.LogRecords().Contains(engine::LogLevel::Warning, "without a clip"));
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWhenEnabledWithAClip) {
    auto* go = e.ActiveScene().CreateObject("music");
    // The object stays inactive until the clip is set, because the play-on-awake check happens
    // when the source becomes enabled. The flag itself is left at its default, which must
    // therefore be on.
    go->SetActive(false);
    auto* music = go->AddComponent<engine::AudioSource>();
    music->clip = &clip;
    go->SetActive(true);
    EXPECT_TRUE(music->IsPlaying());
}

TEST_F(AudioSourceTest, OneShotsAreCountedAndEndWithTheirClip) {
    auto& audio = e.GetSystem<engine::AudioSystem>();
    src->PlayOneShot(&clip, 0.5f);
    // A one-shot runs beside the source's own playback and does not make the source count as
    // playing.
    EXPECT_FALSE(src->IsPlaying());
    EXPECT_EQ(audio.OneShotCount(), 1);
    ASSERT_EQ(audio.ActiveOneShots().size(), 1u);
    EXPECT_FLOAT_EQ(audio.ActiveOneShots()[0].volume, 0.5f);
    e.StepFrames(2, 0.5f);
    EXPECT_TRUE(audio.ActiveOneShots().empty());
}

}  // namespace
