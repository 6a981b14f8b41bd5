// The real main scene, stepped headless through two levels and a relaunch: curtain around every
// load, screens following the run, money and level kept across launches, analytics in order.
#include <set>
#include <string>
#include <vector>

#include "engine/assets/SceneFiles.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameManager.h"
#include "support/GameTestFixture.h"
#include "template/data/LevelData.h"
#include "template/managers/GameController.h"
#include "template/managers/LevelManager.h"
#include "template/ui/CurtainController.h"
#include "template/ui/InGameUIController.h"
#include "template/ui/LevelEndUIController.h"
#include "template/ui/LevelStartUIController.h"
#include "template/ui/TutorialUIController.h"

namespace nestwork_test {
namespace {

using TamberTemplate::Managers::GameController;
using TamberTemplate::Managers::LevelManager;
using namespace TamberTemplate::UI;

constexpr float CLOSED_WIDTH = 540.0f;  // half of the 1080-unit canvas

class MainSceneFlowTest : public GameTest {
protected:
    // Loads the main scene as the app does and listens to the level announcements.
    void Launch() {
        std::string error;
        ASSERT_TRUE(engine::LoadStartScene(E(), "scenes/main.scene.json", error)) << error;
        game = GameController::Instance();
        levels = LevelManager::Instance();
        curtain = CurtainController::Instance();
        ASSERT_TRUE(game && levels && curtain);
        game->OnNewLevelLoaded.Add([this] {
            events.push_back(curtain->IsOpened() && Width("LeftCurtain") == 0.0f &&
                                     Width("RightCurtain") == 0.0f
                                 ? "announced, curtain open"
                                 : "announced, curtain not open");
        });
        lastLevel = nullptr;
    }

    // One frame; notes every replacement of the level object with the curtain's state then, and
    // whether a slide was seen between the two panel states.
    void Frame() {
        E().Step(1.0f / 60);
        const float w = Width("LeftCurtain");
        if (w > 0.0f && w < CLOSED_WIDTH) slides.insert(w > lastWidth ? "closing" : "opening");
        lastWidth = w;
        engine::GameObject* level = levels ? levels->SpawnedLevelObject() : nullptr;
        if (level != lastLevel.Get() && level) {
            const bool covered =
                Width("LeftCurtain") == CLOSED_WIDTH && Width("RightCurtain") == CLOSED_WIDTH;
            events.push_back("replaced by " + level->Name() +
                             (covered ? ", curtain closed" : ", curtain not closed"));
        }
        lastLevel = level;
    }
    // Steps until the next level announcement (at most 5 s).
    void UntilAnnounced() {
        const size_t before = events.size();
        for (int i = 0; i < 300; ++i) {
            Frame();
            for (size_t k = before; k < events.size(); ++k)
                if (events[k].rfind("announced", 0) == 0) return;
        }
        FAIL() << "no level was announced within 5 s";
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    float Width(const char* panel) {
        engine::GameObject* go = E().ActiveScene().Find(panel);
        return go ? go->GetComponent<engine::ui::RectTransform>()->SizeDelta().x : -1.0f;
    }
    bool Shown(const char* name) {
        engine::GameObject* go = E().ActiveScene().Find(name);
        return go && go->ActiveInHierarchy();
    }
    template <class T>
    T* Screen(const char* name) {
        return E().ActiveScene().Find(name)->GetComponent<T>();
    }
    std::string TextOf(const char* name) {
        return E().ActiveScene().Find(name)->GetComponent<engine::ui::Text>()->GetText();
    }
    engine::InputSystem& Input() { return E().GetSystem<engine::InputSystem>(); }
    // A finger taps the centre of a UI object (the canvas measures in screen pixels here).
    void Tap(const char* name) {
        const glm::vec2 at =
            E().ActiveScene().Find(name)->GetComponent<engine::ui::RectTransform>()->CanvasRect().Center();
        Input().InjectPress(0, at);
        Frame();
        Input().InjectRelease(0, at);
        Frame();
    }
    // A new touch in the middle of the screen, held for a frame.
    void Touch() {
        Input().InjectPress(0, {540, 700});
        Frame();
        Input().InjectRelease(0);
        Frame();
    }
    std::vector<std::string> TakeEvents() { return std::exchange(events, {}); }

    GameController* game = nullptr;
    LevelManager* levels = nullptr;
    CurtainController* curtain = nullptr;
    std::vector<std::string> events;
    engine::Ref<engine::GameObject> lastLevel;
    std::set<std::string> slides;  // directions of the panel slides seen between frames
    float lastWidth = 0.0f;
};

TEST_F(MainSceneFlowTest, TwoLevelsBehindTheCurtainThenARelaunchKeepsLevelAndMoney) {
    ASSERT_NO_FATAL_FAILURE(Launch());
    // Level 1 is created behind the curtain closed at start-up and announced once it has slid open.
    ASSERT_NO_FATAL_FAILURE(UntilAnnounced());
    EXPECT_EQ(slides, std::set<std::string>{"opening"});
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"replaced by Level01(Clone), curtain closed",
                                                      "announced, curtain open"}));
    EXPECT_TRUE(Screen<LevelStartUIController>("LevelStartScreen")->IsActive());
    EXPECT_TRUE(Shown("LevelStartPanel"));
    EXPECT_FALSE(Shown("InGamePanel"));
    EXPECT_FALSE(Shown("LevelEndPanel"));
    EXPECT_EQ(TextOf("LevelText"), "Level 1");

    // The first new touch starts the run.
    Input().InjectPress(0, {540, 700});
    Frame();
    ASSERT_TRUE(game->IsGameStarted());
    EXPECT_FALSE(Shown("LevelStartPanel"));
    EXPECT_TRUE(Shown("InGamePanel"));
    EXPECT_TRUE(Shown("TutorialPanel"));  // level 1 is a tutorial level
    Input().InjectRelease(0);
    Frames(2);

    game->EarnMoney(150);
    EXPECT_EQ(TextOf("MoneyText"), "150");
    Screen<InGameUIController>("InGameScreen")->PassLevel();
    EXPECT_FALSE(game->IsGameStarted());
    EXPECT_FALSE(Shown("InGamePanel"));
    EXPECT_FALSE(Shown("TutorialPanel"));
    EXPECT_TRUE(Shown("WinPanel"));
    EXPECT_FALSE(Shown("FailPanel"));
    // The win earns the level's price (100 for level 1), shown on the win panel.
    EXPECT_EQ(game->Money(), 250);
    EXPECT_EQ(TextOf("Reward"), "+100 coins");

    // A double tap on the continue button does not pass the win screen: its second tap, on the
    // next-level button a frame or two later, is ignored.
    Tap("NextButton");
    EXPECT_TRUE(Shown("WinPanel"));
    EXPECT_EQ(game->Level(), 0);
    Frames(30);
    // The next-level button, tapped: level 2 is loaded behind a curtain that slid closed.
    slides.clear();
    Tap("NextButton");
    EXPECT_FALSE(Shown("LevelEndPanel"));
    EXPECT_EQ(game->Level(), 1);
    // A finger already down when the level-start screen shows does not start the run.
    Input().InjectPress(0, {540, 700});
    ASSERT_NO_FATAL_FAILURE(UntilAnnounced());
    EXPECT_EQ(slides, (std::set<std::string>{"closing", "opening"}));
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"replaced by Level02(Clone), curtain closed",
                                                      "announced, curtain open"}));
    EXPECT_EQ(levels->ActiveLevelData()->levelName, "waiting_turn");
    EXPECT_EQ(TextOf("LevelText"), "Level 2");
    // The camera left the last house while the curtain was closed: the new level opens on the
    // start view, not on a flight away from its closed roof.
    {
        engine::Camera* camera = engine::Camera::Main();
        ASSERT_NE(camera, nullptr);
        EXPECT_FALSE(camera->GetComponent<engine::CameraBrain>()->IsBlending());
        // Where the start view stands once fitted to this screen (it may pull back from its
        // authored place).
        const auto* startView = E().ActiveScene().Find("StartCamera")->GetComponent<engine::VirtualCamera>();
        ASSERT_NE(startView, nullptr);
        const glm::vec3 start = startView->Pose(camera->fieldOfView).position;
        EXPECT_LT(glm::distance(camera->transform()->Position(), start), 0.01f);
    }
    Frames(3);
    EXPECT_TRUE(Shown("LevelStartPanel"));
    EXPECT_FALSE(game->IsGameStarted());
    Input().InjectRelease(0);
    Frames(2);
    Touch();
    ASSERT_TRUE(game->IsGameStarted());
    EXPECT_TRUE(Shown("TutorialPanel"));  // level 2 teaches the sideways swipe
    EXPECT_EQ(Reports(),
              (std::vector<std::string>{"level_started 1", "level_completed 1", "level_started 2"}));

    EXPECT_FALSE(E().LogRecords().Contains(engine::LogLevel::Error, ""));
    // A second launch on the same data folder starts at level 2 with the same money (150 given,
    // 100 earned by the win).
    StartEngine();
    ASSERT_NO_FATAL_FAILURE(Launch());
    ASSERT_NO_FATAL_FAILURE(UntilAnnounced());
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"replaced by Level02(Clone), curtain closed",
                                                      "announced, curtain open"}));
    EXPECT_EQ(game->Level(), 1);
    EXPECT_EQ(game->Money(), 250);
    EXPECT_EQ(levels->ActiveLevelData()->levelName, "waiting_turn");
    EXPECT_EQ(TextOf("LevelText"), "Level 2");
    EXPECT_EQ(TextOf("MoneyText"), "250");
    EXPECT_EQ(Reports(),
              (std::vector<std::string>{"level_started 1", "level_completed 1", "level_started 2"}));
    EXPECT_FALSE(E().LogRecords().Contains(engine::LogLevel::Error, ""));
}

TEST_F(MainSceneFlowTest, TheDebugPanelShowsOnlyInDevelopmentMode) {
    for (const bool development : {false, true}) {
        SCOPED_TRACE(development ? "development mode" : "player build");
        StartEngine(development);
        ASSERT_NO_FATAL_FAILURE(Launch());
        Frames(2);
        EXPECT_EQ(Shown("DebugPanel"), development);
        EXPECT_TRUE(Shown("Version"));  // tests are debug builds
    }
}

TEST_F(MainSceneFlowTest, TapsOnButtonsAreNotTheFirstTouchOfTheRun) {
    StartEngine(true);
    ASSERT_NO_FATAL_FAILURE(Launch());
    ASSERT_NO_FATAL_FAILURE(UntilAnnounced());
    ASSERT_TRUE(Shown("LevelStartPanel"));
    ASSERT_TRUE(Shown("DebugPanel"));
    // The debug panel's step button does its job and leaves the start screen waiting.
    const std::string before = TextOf("DebugLevelLabel");
    Tap("IncreaseButton");
    EXPECT_NE(TextOf("DebugLevelLabel"), before);
    EXPECT_FALSE(game->IsGameStarted());
    EXPECT_TRUE(Shown("LevelStartPanel"));
    // A tap on the start screen's own words starts it.
    Tap("TapToStart");
    EXPECT_TRUE(game->IsGameStarted());
}

TEST_F(MainSceneFlowTest, AResetDuringARunStartsOverAtTheFirstLevelsStartScreen) {
    StartEngine(true);
    E().Prefs().SetInt(GameController::LevelSaveKey, 3);
    ASSERT_NO_FATAL_FAILURE(Launch());
    ASSERT_NO_FATAL_FAILURE(UntilAnnounced());
    EXPECT_EQ(TextOf("LevelText"), "Level 4");
    EXPECT_EQ(TextOf("DebugLevelLabel"), "4");
    Touch();
    ASSERT_TRUE(game->IsGameStarted());
    TakeEvents();
    Tap("ResetButton");
    ASSERT_NO_FATAL_FAILURE(UntilAnnounced());
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"replaced by Level01(Clone), curtain closed",
                                                      "announced, curtain open"}));
    Frames(2);
    // Title, panel and loaded level agree, and the level begins at its start screen.
    EXPECT_EQ(TextOf("LevelText"), "Level 1");
    EXPECT_EQ(TextOf("DebugLevelLabel"), "1");
    EXPECT_EQ(game->Level(), 0);
    EXPECT_FALSE(game->IsGameStarted());
    EXPECT_TRUE(Shown("LevelStartPanel"));
    EXPECT_FALSE(Shown("LevelEndPanel"));
    EXPECT_FALSE(Shown("WinPanel"));
    Touch();
    EXPECT_TRUE(game->IsGameStarted());
}

TEST_F(MainSceneFlowTest, TheTutorialHintFollowsThePhase) {
    ASSERT_NO_FATAL_FAILURE(Launch());
    ASSERT_NO_FATAL_FAILURE(UntilAnnounced());
    Touch();
    ASSERT_TRUE(Shown("TutorialPanel"));
    const std::string vehicleHint = TextOf("Hint");
    EXPECT_NE(vehicleHint.find("Swipe"), std::string::npos) << vehicleHint;
    Nestwork::GameManager::Instance()->SetState(Nestwork::GameState::House);
    Frames(1);
    EXPECT_TRUE(Shown("TutorialPanel"));  // the screen stays; its words change
    EXPECT_NE(TextOf("Hint").find("drag"), std::string::npos) << TextOf("Hint");
    Nestwork::GameManager::Instance()->SetState(Nestwork::GameState::Vehicle);
    Frames(1);
    EXPECT_EQ(TextOf("Hint"), vehicleHint);
}

// The screen box of everything the level draws (meshes in front of the camera), in pixels.
struct ScreenBox {
    glm::vec2 min{1e9f}, max{-1e9f};
    bool Overlaps(const ScreenBox& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
};

TEST_F(MainSceneFlowTest, TheLevelTitleStandsClearOfTheYardAndTheHouse) {
    ASSERT_NO_FATAL_FAILURE(Launch());
    ASSERT_NO_FATAL_FAILURE(UntilAnnounced());
    Touch();
    ASSERT_TRUE(game->IsGameStarted());
    engine::GameObject* title = E().ActiveScene().Find("LevelText");
    ScreenBox titleBox;
    for (const glm::vec3& c : engine::ui::RectTransform::Of(*title)->GetWorldCorners()) {
        titleBox.min = glm::min(titleBox.min, glm::vec2(c));
        titleBox.max = glm::max(titleBox.max, glm::vec2(c));
    }
    engine::Camera* camera = engine::Camera::Main();
    auto brain = camera->GetComponent<engine::CameraBrain>();
    auto overlapping = [&] {
        std::vector<std::string> hits;
        for (engine::MeshRenderer* r :
             levels->SpawnedLevelObject()->GetComponentsInChildren<engine::MeshRenderer>()) {
            const engine::Bounds b = r->WorldBounds();
            ScreenBox box;
            bool inFront = true;
            for (int k = 0; k < 8; ++k) {
                const glm::vec3 corner =
                    b.center + b.extents * glm::vec3(k & 1 ? 1 : -1, k & 2 ? 1 : -1, k & 4 ? 1 : -1);
                const glm::vec3 p = camera->WorldToScreenPoint(corner);
                inFront = inFront && p.z > 0.0f;
                box.min = glm::min(box.min, glm::vec2(p));
                box.max = glm::max(box.max, glm::vec2(p));
            }
            if (inFront && box.Overlaps(titleBox)) hits.push_back(r->gameObject()->Name());
        }
        return hits;
    };
    for (const auto state : {Nestwork::GameState::Vehicle, Nestwork::GameState::House}) {
        SCOPED_TRACE(state == Nestwork::GameState::Vehicle ? "yard" : "house");
        Nestwork::GameManager::Instance()->SetState(state);
        Frames(3);
        for (int i = 0; i < 600 && brain->IsBlending(); ++i) Frame();
        EXPECT_EQ(overlapping(), std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace nestwork_test
