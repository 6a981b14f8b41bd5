// Sound players bound in data: they play through the scene's sound controller, start a clip once
// however many ask in one frame, say once that there is no controller; and the relay that hears
// every button click.
#include <gtest/gtest.h>

#include "engine/assets/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "support/GameTestFixture.h"
#include "template/helper/ButtonClickRelay.h"
#include "template/helper/SoundPlayer.h"
#include "template/managers/SoundController.h"

namespace nestwork_test {
namespace {

using TamberTemplate::Helper::ButtonClickRelay;
using TamberTemplate::Helper::SoundPlayer;
using TamberTemplate::Managers::SoundController;

// Checks how clip requests from several sound players reach one shared controller and how a relay
// listens to buttons. A player names its clip, Play passes it on, and the result is read from the
// audio sources on the controller's object. Frame steps between calls matter, because requests for
// one clip are merged within a frame but not across frames.
class SoundPlayerTest : public GameTest {
protected:
    // Counts the sources attached to the controller's object, so a merged request shows up as a
    // missing source.
    size_t Playing(SoundController* sounds) {
        return sounds->gameObject()->GetComponents<engine::AudioSource>().size();
    }
    // Both clips are built from equal arguments; they are told apart by address.
    engine::AudioClip pop{300, 1, 1000};
    engine::AudioClip ding{300, 1, 1000};
};

TEST_F(SoundPlayerTest, PlayersOfOneClipInOneFrameStartItOnceAndInLaterFramesAgain) {
    // Duplicates are allowed here, so a second request for the clip in a later frame can add a
    // source.
    auto* sounds = Make<SoundController>("Sounds", [](SoundController& s) { s.enableDuplicateClips = true; });
    auto* a = Make<SoundPlayer>("BoxA", [&](SoundPlayer& p) { p.clip = &pop; });
    auto* b = Make<SoundPlayer>("BoxB", [&](SoundPlayer& p) { p.clip = &pop; });
    auto* other = Make<SoundPlayer>("Bell", [&](SoundPlayer& p) { p.clip = &ding; });
    a->Play();
    b->Play();
    other->Play();
    // Three calls give two sources, since the first two share a clip.
    EXPECT_EQ(Playing(sounds), 2u);
    EXPECT_TRUE(sounds->IsClipPlaying(&pop));
    EXPECT_TRUE(sounds->IsClipPlaying(&ding));
    E().StepFrames(1, 1.0f / 60);
    b->Play();
    EXPECT_EQ(Playing(sounds), 3u);
}

TEST_F(SoundPlayerTest, WithoutAControllerAPlayerSaysSoOnceAndWithoutAClipItIsSilent) {
    auto* player = Make<SoundPlayer>("Box", [&](SoundPlayer& p) { p.clip = &pop; });
    player->Play();
    E().StepFrames(1, 1.0f / 60);
    // Played in a later frame, so merging within one frame cannot explain the single warning.
    player->Play();
    EXPECT_EQ(E().LogRecords().Count(engine::LogLevel::Warning, "there is no SoundController in the scene"),
              1);
    // With a controller present, the silence that follows is due to the missing clip.
    auto* sounds = Make<SoundController>("Sounds");
    auto* silent = Make<SoundPlayer>("Silent");
    silent->Play();
    EXPECT_EQ(Playing(sounds), 0u);
}

TEST_F(SoundPlayerTest, TheClickRelayHearsEveryButtonBeforeItsOwnListenersWhileEnabled) {
    std::vector<std::string> heard;
    auto* relay = Make<ButtonClickRelay>("Relay");
    relay->clicked.AddListener([&] { heard.push_back("relay"); });
    auto* first = Make<engine::ui::Button>("First");
    auto* second = Make<engine::ui::Button>("Second");
    first->onClick.AddListener([&] { heard.push_back("first"); });
    EXPECT_TRUE(first->Click());
    EXPECT_TRUE(second->Click());
    // The second button has no listener of its own, so its click adds just the relay's entry.
    EXPECT_EQ(heard, (std::vector<std::string>{"relay", "first", "relay"}));
    second->interactable = false;
    second->Click();
    relay->SetEnabled(false);
    first->Click();
    // The disabled button added nothing, and with the relay off the last click reached just the
    // button's own listener.
    EXPECT_EQ(heard, (std::vector<std::string>{"relay", "first", "relay", "first"}));
}

}  // namespace
}  // namespace nestwork_test
