// The house game at every screen shape phones, tablets and browsers have: the start screen, the
// vehicle phase, the house phase with products out and again with every product in place (the
// continue button up), the level-end panel, the store (and its rewarded page's advertisement) and
// the settings window, each checked by regions (support/ScreenLayout.h): the framed play area's
// corners on screen, no two UI elements overlapping, no UI over the play area except what is meant
// to be there, nor over the level's house, vehicle and pets wherever they show beyond it, every
// text inside its box. The frames are also drawn (when offscreen OpenGL can be made) and kept as
// <build>/tests/screen_fit_pictures/<shape>_<screen>.png for people to look at. The checks run
// without a picture too, so they hold where no GL is.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/autoplay/Autoplayer.h"
#include "engine/assets/SceneFiles.h"
#include "engine/camera/CameraBrain.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/Window.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalScrollSnap.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/GameState.h"
#include "game/gameplay/ProductBox.h"
#include "game/ui/UINodeHolder.h"
#include "support/GameTestFixture.h"
#include "support/ScreenLayout.h"
#include "support/ShapedRun.h"
#include "template/managers/GameController.h"
#include "template/store/StoreUIController.h"
#include "template/ui/AdvertScreen.h"
#include "template/ui/LevelEndUIController.h"
#include "template/ui/SettingsPanel.h"

namespace nestwork_test {

namespace {

using Nestwork::Autoplay::Autoplayer;
using Nestwork::Autoplay::AutoplayOptions;

bool Blending() {
    engine::Camera* camera = engine::Camera::Main();
    auto* brain = camera ? camera->GetComponent<engine::CameraBrain>() : nullptr;
    return brain && brain->IsBlending();
}

// Always over the play area, by design: the tutorial's pointing hands and the tick or cross over
// each product; never judged: the development build's version label (a corner of the screen,
// under everything).
const std::vector<std::string> HANDS = {"SwipeTutorial/", "VerdictMarks/"};
// What the UI keeps clear of wherever it shows, beyond the framed play area too: the level's house
// and vehicle (the yard, its belt and cradles, the truck) and the pets.
const std::vector<std::string> LEVEL = {"House", "Vehicle", "Yard", "Pets"};

class ScreenFitPictureTest : public GameTest, public ::testing::WithParamInterface<ScreenShape> {};

TEST_P(ScreenFitPictureTest, LevelOneFromTheStartScreenToTheLevelEndPanelFitsTheScreen) {
    std::string error;
    ASSERT_TRUE(engine::LoadStartScene(E(), "scenes/main.scene.json", error)) << error;
    ShapedRun run(E(), GetParam(), "screen_fit_pictures");

    std::vector<std::string> shots;  // the screens seen, in order
    auto check = [&](const std::string& name, const LayoutRules& rules) {
        const std::vector<std::string> problems = run.Shot(name, rules);
        EXPECT_TRUE(problems.empty()) << GetParam().name << " " << name << ":" << Joined(problems);
        shots.push_back(name);
    };
    int frame = 0, vehicleFrames = 0, openedFrames = 0, doneFrames = 0, endFrames = 0;
    AutoplayOptions options;
    options.pauseSeconds = 1.5f;  // the player looks before each gesture, so each screen lasts
    options.stepFrame = [&](engine::Engine& e, float dt) {
        run.Frame(dt);
        ++frame;
        auto* game = TamberTemplate::Managers::GameController::Instance();
        auto* manager = Nestwork::GameManager::Instance();
        if (!game || !manager) return;
        const bool started = game->IsGameStarted();
        if (shots.empty() && !started && frame > 60 && !Blending()) check("start", {.overPlayArea = HANDS, .sceneObjects = LEVEL});
        if (started && manager->State() == Nestwork::GameState::Vehicle && ++vehicleFrames == 150 && !Blending())
            check("vehicle", {.overPlayArea = HANDS, .sceneObjects = LEVEL});
        int opened = 0;
        if (started && manager->State() == Nestwork::GameState::House)
            for (auto* box : e.FindObjectsOfType<Nestwork::ProductBox>()) opened += box->IsBoxOpened();
        if (opened > 0 && ++openedFrames == 40 && !Blending()) check("house", {.overPlayArea = HANDS, .sceneObjects = LEVEL});
        // Every product in place: the progress bar full and its continue button up, not yet tapped.
        auto* bar = Nestwork::UINodeHolder::Instance();
        engine::ui::Button* proceed = bar ? bar->continueButton.Get() : nullptr;
        if (started && manager->State() == Nestwork::GameState::House && proceed &&
            proceed->gameObject()->ActiveInHierarchy() && ++doneFrames == 30 && !Blending())
            check("house_done", {.overPlayArea = HANDS, .sceneObjects = LEVEL});
        auto* end = e.FindObjectOfType<TamberTemplate::UI::LevelEndUIController>();
        if (end && end->IsActive() && ++endFrames == 90) {
            // The level-end panel is meant to lie over the level.
            check("level_end", {.overPlayArea = {"LevelEndScreen/"}, .sceneObjects = LEVEL});
            e.Application().quitRequested = true;
        }
    };
    Autoplayer player(E(), options);
    player.Run();
    // The player stops at its win; the level-end panel stays up until tapped.
    for (int i = 0; i < 600 && !E().Application().quitRequested; ++i) options.stepFrame(E(), 1.0f / 60.0f);
    EXPECT_EQ(shots, (std::vector<std::string>{"start", "vehicle", "house", "house_done", "level_end"}))
        << "a screen was never reached (or was reached mid-blend)";
}

TEST_P(ScreenFitPictureTest, TheStoreAndTheSettingsWindowFitTheScreen) {
    std::string error;
    ASSERT_TRUE(engine::LoadStartScene(E(), "scenes/main.scene.json", error)) << error;
    ShapedRun run(E(), GetParam(), "screen_fit_pictures");
    for (int i = 0; i < 90; ++i) run.Frame();

    auto* store = E().FindObjectOfType<TamberTemplate::Store::StoreUIController>();
    ASSERT_NE(store, nullptr);
    store->Activate();
    for (int i = 0; i < 60; ++i) run.Frame();
    // A modal screen: it lies over the level; only its own elements are judged against each other.
    auto problems = run.Shot("store", {.playArea = false});
    EXPECT_TRUE(problems.empty()) << GetParam().name << " store:" << Joined(problems);
    // The rewarded page, and the advertisement it plays: counting down, then with its close button.
    auto* pages = E().FindObjectOfType<engine::ui::HorizontalScrollSnap>();
    ASSERT_NE(pages, nullptr);
    pages->GoToScreen(1, true);
    run.Frames(10);
    problems = run.Shot("store_rewarded", {.playArea = false});
    EXPECT_TRUE(problems.empty()) << GetParam().name << " store_rewarded:" << Joined(problems);
    auto* advert = TamberTemplate::UI::AdvertScreen::Find();
    ASSERT_NE(advert, nullptr);
    bool finished = false;
    advert->Show([&] { finished = true; });
    run.Frames(30);
    ASSERT_TRUE(advert->IsShowing());
    problems = run.Shot("advert", {.playArea = false});
    EXPECT_TRUE(problems.empty()) << GetParam().name << " advert:" << Joined(problems);
    for (int i = 0; i < 600 && !advert->CanClose(); ++i) run.Frame();
    ASSERT_TRUE(advert->CanClose());
    run.Frames(10);
    problems = run.Shot("advert_done", {.playArea = false});
    EXPECT_TRUE(problems.empty()) << GetParam().name << " advert_done:" << Joined(problems);
    advert->Close();
    run.Frames(2);
    EXPECT_TRUE(finished);
    store->Deactivate();
    for (int i = 0; i < 60; ++i) run.Frame();

    auto* settings = E().FindObjectOfType<TamberTemplate::UI::SettingsPanel>();
    ASSERT_NE(settings, nullptr);
    settings->Open();
    for (int i = 0; i < 60; ++i) run.Frame();
    ASSERT_TRUE(settings->IsOpen());
    problems = run.Shot("settings", {.playArea = false});
    EXPECT_TRUE(problems.empty()) << GetParam().name << " settings:" << Joined(problems);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenFitPictureTest, ::testing::ValuesIn(SCREEN_SHAPES), ShapeName());
// The same with a notch and a home indicator: nothing under them.
INSTANTIATE_TEST_SUITE_P(Notched, ScreenFitPictureTest, ::testing::ValuesIn(NOTCHED_SHAPES), ShapeName());

}  // namespace
}  // namespace nestwork_test
