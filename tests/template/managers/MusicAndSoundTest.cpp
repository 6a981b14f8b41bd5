// The music controller (one looping clip per scene build index, its own registration, mute that
// keeps the music running) and the sound controller (one-shot players that go a second after
// their clip, duplicate refusal, on/off).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/assets/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "support/GameTestFixture.h"
#include "template/managers/MusicController.h"
#include "template/managers/SoundController.h"

namespace nestwork_test {
namespace {

using TamberTemplate::Managers::MusicController;
using TamberTemplate::Managers::SoundController;

// Checks a music controller and a sound controller by running a real engine in fixed steps of a
// sixtieth of a second and reading the audio sources they leave on their objects. The music tests
// build a scene from inside a build-list callback, because the clip is picked by the active
// scene's index, while the sound tests make the controller directly. Time moves only through
// StepFrames, so each frame count is chosen to land on a known side of a clip's end or of the
// second that follows it. Clips belong to the fixture and are handed out as plain pointers.
constexpr float FRAME = 1.0f / 60.0f;

class MusicAndSoundTest : public GameTest {
protected:
    // A clip made in code: `seconds` long at 1000 Hz.
    engine::AudioClip* Clip(float seconds) {
        // The first argument is the length in samples, so 0.5 seconds at 1000 Hz gives 500.
        _clips.push_back(
            std::make_unique<engine::AudioClip>(static_cast<int64_t>(seconds * 1000.0f), 1, 1000));
        return _clips.back().get();
    }
    // Makes scene `index` of the build list (scenes 0 .. index) the active one, holding the
    // objects `fill` makes, and wakes it.
    void LoadScene(int index, std::function<void(engine::Scene&)> fill) {
        auto& scenes = E().SceneManager();
        // Adds entries only until `index` exists, and every entry added here shares this one
        // `fill`. An index the list already covers would run the callback it was registered with,
        // not the new one. The callback keeps its own copy of `fill`, since the scene manager runs
        // it later, inside LoadSceneNow.
        while (scenes.SceneCountInBuildSettings() <= index)
            scenes.AddToBuildList("scene", [fill](engine::Scene& s, std::string&) {
                fill(s);
                return true;
            });
        std::string error;
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE(scenes.LoadSceneNow(index, &error)) << error;
    }
    MusicController* MakeMusic(engine::Scene& s, const char* name,
                               std::vector<MusicController::SceneMusic> musics) {
        engine::GameObject* go = s.CreateObject(name);
        // The object is inactive while the controller is added and given its list, so the
        // controller does not wake with an empty one. Activating it earlier would let it look for
        // a clip before there is any.
        go->SetActive(false);
        auto* music = go->AddComponent<MusicController>();
        music->sceneMusics = std::move(musics);
        go->SetActive(true);
        return music;
    }
    // The result is a snapshot. Ask again after stepping frames, because players come and go.
    std::vector<engine::AudioSource*> Sources(engine::GameObject* go) {
        return go->GetComponents<engine::AudioSource>();
    }

    // Held through unique_ptr so that a growing vector moves the pointers and not the clips, which
    // keeps the addresses given out by Clip valid.
    std::vector<std::unique_ptr<engine::AudioClip>> _clips;
};

TEST_F(MusicAndSoundTest, TheSceneOfTheBuildIndexPlaysItsClipLoopingAndTheLastMatchingEntryWins) {
    engine::AudioClip* garden = Clip(4.0f);
    engine::AudioClip* other = Clip(3.0f);
    engine::AudioClip* house = Clip(2.0f);
    LoadScene(1, [&](engine::Scene& s) {
        // Index 1 appears twice, first with `garden` and last with `house`, and the entries for 0
        // and 2 must be passed over. All three clips differ in length, so the play position below
        // also tells which one is running.
        MakeMusic(s, "Music", {{0, other}, {1, garden}, {2, other}, {1, house}});
    });
    E().StepFrames(2, FRAME);
    MusicController* music = MusicController::instance();
    ASSERT_NE(music, nullptr);
    engine::AudioSource* source = music->MusicSource();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->clip.Get(), house);
    EXPECT_TRUE(source->loop);
    EXPECT_TRUE(source->IsPlaying());
    E().StepFrames(150, FRAME);  // 2.5 s: past the end of the clip
    EXPECT_TRUE(source->IsPlaying());
    // 2.5 s into a 2 s clip is 0.5 s into its second round. The tolerance takes in the two frames
    // (about 0.03 s) stepped before the count began.
    EXPECT_NEAR(source->Time(), 0.5f, 0.05f);
}

TEST_F(MusicAndSoundTest, ASecondMusicControllerRemovesItselfAndTheFirstGoesOnPlaying) {
    engine::AudioClip* first = Clip(5.0f);
    engine::AudioClip* second = Clip(5.0f);
    MusicController* a = nullptr;
    engine::GameObject* secondObject = nullptr;
    LoadScene(0, [&](engine::Scene& s) {
        a = MakeMusic(s, "First", {{0, first}});
        // Keeps the object rather than the controller, because the controller is removed within
        // the next frames and a pointer to it would dangle.
        secondObject = MakeMusic(s, "Second", {{0, second}})->gameObject();
    });
    E().StepFrames(3, FRAME);
    EXPECT_EQ(MusicController::instance(), a);
    EXPECT_EQ(secondObject->GetComponent<MusicController>(), nullptr) << "the component goes";
    EXPECT_TRUE(secondObject->ActiveInHierarchy()) << "its object stays";
    // No audio source at all shows that the duplicate gave up before adding a player, unlike the
    // controller that finds no clip for its scene, which leaves one behind.
    EXPECT_TRUE(Sources(secondObject).empty()) << "the removed controller never started music";
    ASSERT_NE(a->MusicSource(), nullptr);
    EXPECT_TRUE(a->MusicSource()->IsPlaying());
    EXPECT_EQ(a->MusicSource()->clip.Get(), first);
}

TEST_F(MusicAndSoundTest, ASceneWithoutMusicForItsIndexLogsTheIndexAndStaysSilent) {
    engine::GameObject* holder = nullptr;
    // Loads build index 2 while the list has entries for 0 and 1 only, so the search finds
    // nothing. The object is kept, not the controller, which removes itself.
    LoadScene(2, [&](engine::Scene& s) {
        holder = MakeMusic(s, "Music", {{0, Clip(1.0f)}, {1, Clip(1.0f)}})->gameObject();
    });
    E().StepFrames(2, FRAME);
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "Couldn't find music clip for this scene index: 2"));
    EXPECT_EQ(holder->GetComponent<MusicController>(), nullptr);
    ASSERT_EQ(Sources(holder).size(), 1u) << "the added player stays";
    EXPECT_FALSE(Sources(holder)[0]->IsPlaying());
}

TEST_F(MusicAndSoundTest, SwitchingTheMusicOffMutesItAndOnAgainGoesOnWhereItIs) {
    // Ten seconds is long enough that the position never wraps during the test, so it can be
    // compared by plain addition.
    LoadScene(0, [&](engine::Scene& s) { MakeMusic(s, "Music", {{0, Clip(10.0f)}}); });
    E().StepFrames(2, FRAME);
    MusicController* music = MusicController::instance();
    engine::AudioSource* source = music->MusicSource();
    music->SwitchSound(false);
    EXPECT_FALSE(music->isOn());
    EXPECT_TRUE(source->mute);
    const float before = source->Time();
    // 60 frames are one second. A controller that paused or stopped instead of muting would leave
    // the position at `before`.
    E().StepFrames(60, FRAME);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), before + 1.0f, 0.05f) << "the music runs on while muted";
    music->SwitchSound(true);
    EXPECT_FALSE(source->mute);
    // No frame passes between switching on and this reading, so a restart would show as a position
    // near zero.
    EXPECT_NEAR(source->Time(), before + 1.0f, 0.05f);
}

TEST_F(MusicAndSoundTest, MusicSwitchedOffBeforeItsFirstFrameStartsMuted) {
    // The switch is thrown while the scene is still being built, before any frame has run, so the
    // controller has to keep the state and give it to its player when the music starts.
    LoadScene(0, [&](engine::Scene& s) { MakeMusic(s, "Music", {{0, Clip(10.0f)}})->SwitchSound(false); });
    E().StepFrames(2, FRAME);
    ASSERT_NE(MusicController::instance()->MusicSource(), nullptr);
    EXPECT_TRUE(MusicController::instance()->MusicSource()->mute);
    EXPECT_TRUE(MusicController::instance()->MusicSource()->IsPlaying());
}

TEST_F(MusicAndSoundTest, RequestWithoutAControllerLogsTheError) {
    // No controller is made in this test, so the request returns null and logs an error instead of
    // creating one.
    EXPECT_EQ(MusicController::Request(), nullptr);
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "There is no music controller in scene"));
}

// Each row: duplicates allowed?, seconds between the two requests, players started.
struct DuplicateCase {
    bool enableDuplicateClips;
    float secondsBetween;
    // Counts both requests, so 1 means the second was refused.
    int started;
};

TEST_F(MusicAndSoundTest, AClipStillHeldIsRefusedUnlessDuplicatesAreAllowed) {
    const DuplicateCase cases[] = {
        {false, 0.0f, 1}, {false, 1.4f, 1},  // a 0.5 s clip is held until 1.5 s after its start
        {false, 1.6f, 2}, {true, 0.0f, 2},  {true, 1.4f, 2},
    };
    for (const DuplicateCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "duplicates " << c.enableDuplicateClips << ", " << c.secondsBetween << " s apart");
        // A fresh engine for each row, so that players and held clips of the row before are not
        // counted.
        StartEngine();
        engine::AudioClip* clip = Clip(0.5f);
        auto* sounds = Make<SoundController>(
            "Sounds", [&](SoundController& s) { s.enableDuplicateClips = c.enableDuplicateClips; });
        sounds->CreateSoundEffect(clip);
        // Adding 0.5 rounds to the nearest frame: 1.4 s gives 84 and 1.6 s gives 96, even if the
        // float product falls just short.
        E().StepFrames(static_cast<int>(c.secondsBetween * 60.0f + 0.5f), FRAME);
        // Taken after the wait, because the first player may be gone by then. At 1.6 s the count
        // goes from 0 to 1, and 1 - 0 + 1 = 2 started; at 1.4 s without duplicates it stays at 1,
        // and 1 - 1 + 1 = 1.
        const int before = static_cast<int>(Sources(sounds->gameObject()).size());
        sounds->CreateSoundEffect(clip);
        EXPECT_EQ(static_cast<int>(Sources(sounds->gameObject()).size()) - before + 1, c.started);
    }
}

TEST_F(MusicAndSoundTest, AClipCountsAsPlayingUntilASecondAfterItsEndThenItsPlayerGoes) {
    engine::AudioClip* clip = Clip(0.5f);
    engine::AudioClip* other = Clip(0.5f);
    auto* sounds = Make<SoundController>("Sounds");
    sounds->CreateSoundEffect(clip);
    ASSERT_EQ(Sources(sounds->gameObject()).size(), 1u);
    // Valid only while the player exists; after the last step below the test asks for the sources
    // again instead of using it.
    engine::AudioSource* player = Sources(sounds->gameObject())[0];
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(player->clip.Get(), clip);
    EXPECT_TRUE(sounds->IsClipPlaying(clip));
    EXPECT_FALSE(sounds->IsClipPlaying(other));
    E().StepFrames(48, FRAME);  // 0.8 s: the clip has ended, its player is still there
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_TRUE(sounds->IsClipPlaying(clip));
    // 96 frames in all, which is past the 1.5 s at which a 0.5 s clip is let go.
    E().StepFrames(48, FRAME);  // 1.6 s
    EXPECT_FALSE(sounds->IsClipPlaying(clip));
    EXPECT_TRUE(Sources(sounds->gameObject()).empty());
}

TEST_F(MusicAndSoundTest, SwitchedOffNewSoundsAreRefusedAndThosePlayingGoOn) {
    // Duplicates are allowed so that the refusal below can come only from the switch, and so that
    // the last request is accepted while the first player is still there.
    auto* sounds = Make<SoundController>("Sounds", [](SoundController& s) { s.enableDuplicateClips = true; });
    engine::AudioClip* clip = Clip(2.0f);
    sounds->CreateSoundEffect(clip);
    sounds->SwitchSound(false);
    EXPECT_FALSE(sounds->isOn());
    sounds->CreateSoundEffect(clip);
    // A null clip is requested while the sound is off; it must add no player either.
    sounds->CreateSoundEffect(nullptr);
    ASSERT_EQ(Sources(sounds->gameObject()).size(), 1u);
    // Half a second into a 2 s clip, so it is still playing unless switching off had stopped it.
    E().StepFrames(30, FRAME);
    EXPECT_TRUE(Sources(sounds->gameObject())[0]->IsPlaying());
    sounds->SwitchSound(true);
    sounds->CreateSoundEffect(clip);
    EXPECT_EQ(Sources(sounds->gameObject()).size(), 2u);
}

}  // namespace
}  // namespace nestwork_test
