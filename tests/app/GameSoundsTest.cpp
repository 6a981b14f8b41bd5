// The house game's sounds, bound in its scene and template files: a level played by the automatic
// player sounds every moment of the game once the music is going, a stumble and a refused drop
// have theirs, the sound switch silences them, and a headless run opens no sound device.
#include <set>
#include <string>

#include "app/autoplay/Autoplayer.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AudioClip.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/SceneFiles.h"
#include "engine/assets/Template.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Selectable.h"
#include "game/gameplay/Cradle.h"
#include "game/gameplay/Product.h"
#include "support/GameTestFixture.h"
#include "template/managers/MusicController.h"
#include "template/managers/PlayerSettings.h"
#include "template/managers/SoundController.h"

namespace nestwork_test {
namespace {

using Nestwork::Autoplay::Autoplayer;
using Nestwork::Autoplay::AutoplayOptions;
using TamberTemplate::Managers::MusicController;
using TamberTemplate::Managers::PlayerSettings;
using TamberTemplate::Managers::SoundController;

// Launch has to come first in a test: it finds the SoundController whose sources Listen reads.
// Play then drives whole levels and calls Listen after each frame.
class GameSoundsTest : public GameTest {
protected:
    void Launch() {
        std::string error;
        ASSERT_TRUE(engine::LoadStartScene(E(), "scenes/main.scene.json", error)) << error;
        sounds = SoundController::Instance();
        ASSERT_NE(sounds, nullptr);
    }
    // The file names of the effects playing now.
    void Listen() {
        // This is a look at one instant, so a sound that starts and ends between two calls is
        // missed. Sources without a clip are skipped, as they have no name to record.
        for (engine::AudioSource* s : sounds->gameObject()->GetComponents<engine::AudioSource>())
            if (s->clip && s->IsPlaying()) heard.insert(s->clip->Name());
    }
    // Plays `levels` levels with the automatic player, listening after every frame.
    bool Play(int levels) {
        AutoplayOptions options;
        options.levels = levels;
        // The hook has to advance the engine itself. Listening after the step catches the sounds
        // that this frame started.
        options.stepFrame = [this](engine::Engine& e, float dt) {
            e.Step(dt);
            Listen();
        };
        Autoplayer player(E(), options);
        const auto reports = player.Run();
        // A run ends at the first lost level, so a full count with the last level won means all
        // were won. The size is compared first, which keeps back() off an empty list when levels
        // is at least 1.
        return static_cast<int>(reports.size()) == levels && reports.back().won;
    }

    SoundController* sounds = nullptr;
    // Gathers names over the whole test and is not cleared between calls to Listen.
    std::set<std::string> heard;
};

TEST_F(GameSoundsTest, ALevelSoundsEveryMomentOverTheMusicAndHeadlessNothingIsHeard) {
    Launch();
    ASSERT_TRUE(Play(1));
    // The sets must be equal, so an extra sound fails as well as a missing one; a stumble or a
    // refused drop during the level would show up here.
    EXPECT_EQ(heard,
              (std::set<std::string>{"swipe", "cradle_slide", "collect", "box_shake", "lid_pop", "pickup",
                                     "drop_valid", "room_filled", "button_tap", "level_win"}));
    MusicController* music = MusicController::instance();
    ASSERT_NE(music, nullptr);
    ASSERT_NE(music->MusicSource(), nullptr);
    EXPECT_EQ(music->MusicSource()->clip->Path(), "sounds/music_main.wav");
    // Playing is a state of the source and does not depend on a sound device, which is why it
    // holds although HasDevice is false below.
    EXPECT_TRUE(music->MusicSource()->IsPlaying());
    EXPECT_FALSE(E().GetSystem<engine::AudioSystem>().HasDevice()) << "headless runs stay silent";
    EXPECT_FALSE(Logged(engine::LogLevel::Error, "sounds/"));
}

TEST_F(GameSoundsTest, AStumbleAndARefusedDropHaveTheirSounds) {
    Launch();
    // Waits up to 300 frames of 1/60 s, 5 s of game time, for the level and its cradles to appear.
    for (int i = 0; i < 300 && E().FindObjectsOfType<Nestwork::Cradle>().empty(); ++i) E().Step(1.0f / 60);
    auto cradles = E().FindObjectsOfType<Nestwork::Cradle>();
    ASSERT_FALSE(cradles.empty());
    cradles[0]->GetComponent<engine::Selectable>()->Select();
    // Called directly, so the test needs no blocked yard. No frame is stepped before Listen, so
    // the sound has to start within the call.
    cradles[0]->Stumble();
    Listen();
    EXPECT_TRUE(heard.count("stumble"));

    auto* prefab = E().GetSystem<engine::AssetDatabase>().Load<engine::Template>(
        "templates/gameplay/products/bed.template.json");
    ASSERT_NE(prefab, nullptr);
    engine::GameObject* bed =
        engine::Instantiate(*prefab, glm::vec3(40.0f, 0.0f, 40.0f), glm::quat(1, 0, 0, 0));
    ASSERT_NE(bed, nullptr);
    // Raising the event by hand tests what the bed's template file binds to it, without dragging
    // the bed to a wrong place.
    bed->GetComponent<Nestwork::Product>()->onDropInvalid.Invoke();
    Listen();
    EXPECT_TRUE(heard.count("drop_invalid"));
}

TEST_F(GameSoundsTest, WithTheSoundSwitchedOffALevelIsSilentButTheMusicRunsMuted) {
    Launch();
    PlayerSettings::Instance()->SetSound(false);
    PlayerSettings::Instance()->SetMusic(false);
    ASSERT_TRUE(Play(1));
    // The message is evaluated only when the check fails, and then heard has a first element to
    // name.
    EXPECT_TRUE(heard.empty()) << *heard.begin();
    EXPECT_TRUE(MusicController::instance()->MusicSource()->IsPlaying());
    // The two switches work differently: effects must not start at all, while the music keeps
    // playing with mute set.
    EXPECT_TRUE(MusicController::instance()->MusicSource()->mute);
}

}  // namespace
}  // namespace nestwork_test
