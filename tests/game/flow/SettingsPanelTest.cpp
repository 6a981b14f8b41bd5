// The settings panel of the main scene's level-start screen, played with fingers: the gear opens
// it, its switches turn sound, music and vibration off and show it, none of its touches starts a
// run, the switches are remembered at the next launch, and a tap beside it still starts the run.
// The back key (Escape, a phone's back button) closes the top panel, the store or the settings,
// and is left to quit the game only when none is open.
#include <string>

#include "engine/input/BackNavigation.h"
#include "template/store/StoreUIController.h"
#include "engine/assets/SceneFiles.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/haptics/Haptics.h"
#include "support/GameTestFixture.h"
#include "template/managers/GameController.h"
#include "template/managers/MusicController.h"
#include "template/managers/PlayerSettings.h"
#include "template/managers/SoundController.h"
#include "template/ui/SettingsPanel.h"
#include "template/ui/SettingsPopup.h"

namespace nestwork_test {
namespace {

using TamberTemplate::Managers::GameController;
using TamberTemplate::Managers::MusicController;
using TamberTemplate::Managers::PlayerSettings;
using TamberTemplate::Managers::SoundController;
using TamberTemplate::UI::SettingsPanel;

class SettingsPanelTest : public GameTest {
protected:
    // Launches the main scene and waits for the level-start screen.
    void Launch() {
        std::string error;
        ASSERT_TRUE(engine::LoadStartScene(E(), "scenes/main.scene.json", error)) << error;
        loaded = false;
        GameController::Instance()->OnNewLevelLoaded.Add([this] { loaded = true; });
        for (int i = 0; i < 600 && !loaded; ++i) Frames(1);
        Frames(1);
        ASSERT_TRUE(loaded);
        ASSERT_TRUE(Shown("SettingsButton")) << "the level-start screen shows the settings button";
        panel = E().FindObjectOfType<SettingsPanel>();
        ASSERT_NE(panel, nullptr);
    }
    void Frames(int n) { E().StepFrames(n, 1.0f / 60); }
    engine::GameObject* Object(const std::string& name) { return E().FindObject(name); }
    bool Shown(const std::string& name) {
        engine::GameObject* go = Object(name);
        return go && go->ActiveInHierarchy();
    }
    // A finger down and up again on the middle of a UI object (or at a screen point).
    void Tap(glm::vec2 pixels) {
        auto& input = E().GetSystem<engine::InputSystem>();
        input.InjectPress(0, pixels);
        Frames(1);
        input.InjectRelease(0, pixels);
        Frames(1);
    }
    glm::vec2 Middle(const std::string& name) {
        engine::GameObject* go = Object(name);
        EXPECT_NE(go, nullptr) << name;
        if (!go) return glm::vec2(-1.0f);
        const auto corners = engine::ui::RectTransform::Of(*go)->GetWorldCorners();
        return glm::vec2((corners[0] + corners[2]) * 0.5f);
    }
    void Tap(const std::string& name) { Tap(Middle(name)); }
    std::string State(const std::string& switchName) {
        engine::GameObject* go = Object(switchName);
        auto* label = go ? go->GetComponentInChildren<engine::ui::Text>() : nullptr;
        return label ? label->GetText() : "?";
    }
    bool RunStarted() { return GameController::Instance()->IsGameStarted(); }

    SettingsPanel* panel = nullptr;
    bool loaded = false;
};

TEST_F(SettingsPanelTest, TheSwitchesSilenceTheGameAndNoTouchOnThePanelStartsARun) {
    Launch();
    EXPECT_FALSE(panel->IsOpen());
    Tap("SettingsButton");
    ASSERT_TRUE(panel->IsOpen());
    EXPECT_EQ(State("SoundSwitch"), "ON");
    EXPECT_EQ(State("MusicSwitch"), "ON");
    EXPECT_EQ(State("HapticsSwitch"), "ON");

    const glm::vec2 soundSwitch = Middle("SoundSwitch");
    Tap("SoundSwitch");
    Tap("MusicSwitch");
    Tap("HapticsSwitch");
    EXPECT_EQ(State("SoundSwitch"), "OFF");
    EXPECT_EQ(State("MusicSwitch"), "OFF");
    EXPECT_EQ(State("HapticsSwitch"), "OFF");
    EXPECT_FALSE(SoundController::Instance()->isOn());
    ASSERT_NE(MusicController::instance(), nullptr);
    EXPECT_TRUE(MusicController::instance()->MusicSource()->mute);
    EXPECT_TRUE(MusicController::instance()->MusicSource()->IsPlaying()) << "muted, not stopped";
    EXPECT_FALSE(sdk::Haptics::IsEnabled());
    EXPECT_EQ(E().Prefs().GetInt(PlayerSettings::SOUND_KEY, -1), 0);

    Tap("Title");  // on the card, not a control
    EXPECT_TRUE(panel->IsOpen());
    Tap("DoneButton");
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_FALSE(RunStarted()) << "every touch so far was the panel's";

    Tap(soundSwitch);  // closed: the switch is not there to be tapped, and the tap starts the run
    EXPECT_TRUE(RunStarted());
    EXPECT_FALSE(SoundController::Instance()->isOn());
    EXPECT_FALSE(Shown("SettingsButton")) << "the panel goes with the level-start screen";
}

TEST_F(SettingsPanelTest, TheSwitchesAreRememberedAtTheNextLaunch) {
    Launch();
    Tap("SettingsButton");
    Tap("MusicSwitch");
    Tap(glm::vec2(540.0f, 1700.0f));  // the backdrop above the card: a tap beside it closes the panel too
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_FALSE(RunStarted());

    StartEngine();
    Launch();
    EXPECT_TRUE(SoundController::Instance()->isOn());
    EXPECT_TRUE(MusicController::instance()->MusicSource()->mute);
    Tap("SettingsButton");
    EXPECT_EQ(State("SoundSwitch"), "ON");
    EXPECT_EQ(State("MusicSwitch"), "OFF");
    const auto* background = Object("MusicSwitch")->GetComponent<engine::ui::Image>();
    ASSERT_NE(panel->Popup(), nullptr);
    EXPECT_EQ(background->color, panel->Popup()->offColor);
}

TEST_F(SettingsPanelTest, TheBackKeyClosesTheTopPanelAndIsLeftToQuitOnlyWhenNoneIsOpen) {
    Launch();
    auto* store = E().FindObjectOfType<TamberTemplate::Store::StoreUIController>();
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(engine::BackNavigation::Back()) << "nothing open: the window quits";

    Tap("SettingsButton");
    ASSERT_TRUE(panel->IsOpen());
    EXPECT_TRUE(engine::BackNavigation::Back());
    Frames(1);
    EXPECT_FALSE(panel->IsOpen()) << "back closes the settings";

    // The store open and the settings over it: back closes the settings, then the store.
    store->Activate();
    ASSERT_TRUE(store->IsActive());
    panel->Open();
    Frames(1);
    ASSERT_TRUE(panel->IsOpen());
    EXPECT_TRUE(engine::BackNavigation::Back());
    Frames(1);
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_TRUE(store->IsActive()) << "one panel per press, the top one first";
    EXPECT_TRUE(engine::BackNavigation::Back());
    Frames(1);
    EXPECT_FALSE(store->IsActive());
    EXPECT_FALSE(engine::BackNavigation::Back()) << "all closed: the next press quits";
    EXPECT_EQ(engine::BackNavigation::Count(), 0);
    EXPECT_FALSE(RunStarted());
}

}  // namespace
}  // namespace nestwork_test
