// The four level screens driven by the game controller: a level from load to win and next, a
// loss, panels, the first-touch rule, the tutorial screen, refusals during a run, screens
// initialised twice, and a run that began before a screen was initialised.
#include <fmt/format.h>

#include <memory>

#include "game/ui/UINodeHolder.h"
#include "support/UITestFixture.h"
#include "template/data/LevelData.h"
#include "template/managers/GameController.h"
#include "template/managers/LevelManager.h"
#include "template/ui/InGameUIController.h"
#include "template/ui/LevelEndUIController.h"
#include "template/ui/LevelStartUIController.h"
#include "template/ui/TutorialUIController.h"

namespace nestwork_test {
namespace {

using TamberTemplate::Data::LevelData;
using TamberTemplate::Managers::GameController;
using namespace TamberTemplate::UI;

struct Screens {
    bool autoStart = false;
    bool tutorialLevel = true;
    bool levelEndInitOnStart = false;  // also initialised by itself: twice
};

// Controller, level manager (one level, no curtain), and the UI manager with the four screens and
// a progress bar.
std::string SceneText(const Screens& s) {
    return fmt::format(R"({{"objects": [
  {{"name": "Game", "components": [{{"type": "GameController", "fields": {{"autoStart": {}}}}}, {{"type": "TouchInput"}}]}},
  {{"name": "Levels", "components": [{{"type": "LevelManager", "fields": {{"Levels": ["test/{}.asset.json"]}}}}]}},
  {{"name": "UI", "components": [{{"type": "UIManager"}}], "children": [
    {{"name": "LevelStart", "components": [{{"type": "LevelStartUIController",
        "fields": {{"uiObjects": [{{"ref": "startPanel", "component": "RectTransform"}}]}}}}]}},
    {{"name": "InGame", "components": [{{"type": "InGameUIController",
        "fields": {{"uiObjects": [{{"ref": "inGamePanel", "component": "RectTransform"}}]}}}}]}},
    {{"name": "Tutorial", "components": [{{"type": "TutorialUIController",
        "fields": {{"uiObjects": [{{"ref": "tutorialPanel", "component": "RectTransform"}}]}}}}]}},
    {{"name": "LevelEnd", "components": [{{"type": "LevelEndUIController", "fields": {{"initOnStart": {},
        "uiObjects": [{{"ref": "endPanel", "component": "RectTransform"}}],
        "levelWinPanel": {{"ref": "win"}}, "levelFailPanel": {{"ref": "fail"}}}}}}],
     "children": [{{"id": "endPanel", "name": "EndPanel", "components": [{{"type": "RectTransform"}}], "children": [
        {{"id": "win", "name": "WinPanel", "active": false, "components": [{{"type": "RectTransform"}}]}},
        {{"id": "fail", "name": "FailPanel", "active": false, "components": [{{"type": "RectTransform"}}]}}]}}]}},
    {{"id": "startPanel", "name": "StartPanel", "components": [{{"type": "RectTransform"}}]}},
    {{"id": "inGamePanel", "name": "InGamePanel", "components": [{{"type": "RectTransform"}}], "children": [
      {{"name": "Bar", "components": [{{"type": "RectTransform"}}, {{"type": "GridLayoutGroup"}}, {{"type": "UINodeHolder",
          "fields": {{"nodePrefab": "templates/ui/progress_node.template.json"}}}}]}}]}},
    {{"id": "tutorialPanel", "name": "TutorialPanel", "components": [{{"type": "RectTransform"}}]}}]}}]}})",
                       s.autoStart, s.tutorialLevel ? "tutorial" : "plain", s.levelEndInitOnStart);
}

class LevelScreensTest : public UITest {
protected:
    void Build(const Screens& setup) {
        engine::AssetDatabase& db = E().GetSystem<engine::AssetDatabase>();
        for (const bool tutorial : {true, false}) {
            auto data = std::make_unique<LevelData>();
            data->levelName = tutorial ? "tutorial" : "plain";
            data->hasTutorial = tutorial;
            db.Add(tutorial ? "test/tutorial.asset.json" : "test/plain.asset.json", std::move(data));
        }
        ASSERT_NO_FATAL_FAILURE(Load(SceneText(setup)));
        game = GameController::Instance();
        Frames(2);  // start pass, then the level manager's load one frame later
    }
    void NewTouch() {
        Fingers().InjectPress(0, {540, 960});
        Frames(1);
        Fingers().InjectRelease(0);
        Frames(1);
    }
    // What is on screen, as one line: the shown panels in a fixed order.
    std::string Visible() {
        std::string out;
        for (const char* panel :
             {"StartPanel", "InGamePanel", "TutorialPanel", "EndPanel", "WinPanel", "FailPanel"})
            if (engine::GameObject* go = E().ActiveScene().Find(panel); go && go->ActiveInHierarchy())
                out += out.empty() ? panel : std::string(" ") + panel;
        return out.empty() ? "nothing" : out;
    }
    LevelEndUIController* LevelEnd() { return Get<LevelEndUIController>("LevelEnd"); }

    GameController* game = nullptr;
};

TEST_F(LevelScreensTest, ALevelFromLoadToWinAndNextLevel) {
    // A finger already down when the level is announced does not start the run.
    Fingers().InjectPress(0, {540, 960});
    ASSERT_NO_FATAL_FAILURE(Build({}));
    EXPECT_EQ(Visible(), "StartPanel");
    EXPECT_TRUE(Get<LevelStartUIController>("LevelStart")->IsActive());
    Frames(3);
    EXPECT_FALSE(game->IsGameStarted());
    Fingers().InjectRelease(0);
    Frames(1);

    NewTouch();
    ASSERT_TRUE(game->IsGameStarted());
    EXPECT_EQ(Visible(), "InGamePanel TutorialPanel");

    auto* bar = Nestwork::UINodeHolder::Instance();
    bar->SetCapacity(3);
    Frames(1);
    Get<InGameUIController>("InGame")->PassLevel();
    Frames(1);
    EXPECT_EQ(bar->NodeCount(), 0);
    EXPECT_FALSE(game->IsGameStarted());
    EXPECT_EQ(Visible(), "EndPanel WinPanel");

    // A tap right after the screen showed is the end of a double tap meant for the continue
    // button: ignored. A later one goes on; without a curtain the next level is loaded and
    // announced at once.
    Frames(6);
    LevelEnd()->NextLevel();
    EXPECT_EQ(game->Level(), 0);
    EXPECT_EQ(Visible(), "EndPanel WinPanel");
    Frames(30);
    LevelEnd()->NextLevel();
    EXPECT_EQ(game->Level(), 1);
    EXPECT_EQ(Visible(), "StartPanel");
}

TEST_F(LevelScreensTest, ALossShowsTheFailPanelAndLeavesTheTutorialShown) {
    ASSERT_NO_FATAL_FAILURE(Build({}));
    NewTouch();
    game->LostGame();
    EXPECT_EQ(Visible(), "TutorialPanel EndPanel FailPanel");
    // Winning panel chosen after a loss without hiding in between: both stay.
    LevelEnd()->LevelWin();
    EXPECT_EQ(Visible(), "TutorialPanel EndPanel WinPanel FailPanel");
    LevelEnd()->RestartLevel();  // too soon after the screen showed
    EXPECT_EQ(Visible(), "TutorialPanel EndPanel WinPanel FailPanel");
    Frames(30);
    LevelEnd()->RestartLevel();
    EXPECT_EQ(Visible(), "StartPanel TutorialPanel");
    EXPECT_EQ(game->Level(), 0);
}

TEST_F(LevelScreensTest, NextOrRestartDuringARunHideTheScreenAndLeaveTheRefusalToTheController) {
    ASSERT_NO_FATAL_FAILURE(Build({.tutorialLevel = false}));
    NewTouch();
    EXPECT_EQ(Visible(), "InGamePanel");  // no tutorial on this level
    LevelEnd()->LevelWin();
    Frames(30);
    LevelEnd()->NextLevel();
    EXPECT_TRUE(Logged(engine::LogLevel::Error,
                       "Gameplay is continuing You can not increase level during a gameplay"));
    LevelEnd()->LevelFailed();
    Frames(30);
    LevelEnd()->RestartLevel();
    EXPECT_TRUE(
        Logged(engine::LogLevel::Error, "Gameplay is continuing You can not reload level during a gameplay"));
    EXPECT_EQ(Visible(), "InGamePanel");
    EXPECT_EQ(game->Level(), 0);
}

TEST_F(LevelScreensTest, AScreenInitialisedTwiceHandlesTwiceWithTheSameResultAndLeavesCleanly) {
    ASSERT_NO_FATAL_FAILURE(Build({.levelEndInitOnStart = true}));
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "LevelEnd is already initialized."));
    const int winListeners = game->OnGameWin.Count();
    NewTouch();
    game->WinGame();
    EXPECT_EQ(Visible(), "EndPanel WinPanel");

    // Destroyed, the screen takes every listener it added with it.
    engine::DestroyImmediate(Find("LevelEnd"));
    EXPECT_EQ(game->OnGameWin.Count(), winListeners - 2);
    game->ReloadLevel();
    Frames(1);
    NewTouch();
    game->LostGame();
    EXPECT_EQ(Visible(), "TutorialPanel");
}

TEST_F(LevelScreensTest, ALevelWithoutLevelDataNeverShowsTheTutorial) {
    ASSERT_NO_FATAL_FAILURE(Build({}));
    TamberTemplate::Managers::LevelManager::Instance()->ClearLoadedLevel();
    game->OnNewLevelLoaded.Raise();  // as a level placed by hand in development mode
    NewTouch();
    EXPECT_EQ(Visible(), "InGamePanel");
}

TEST_F(LevelScreensTest, WhenTheControllerStartsRunsByItselfTheStartScreenStaysHidden) {
    ASSERT_NO_FATAL_FAILURE(Build({.autoStart = true}));
    EXPECT_TRUE(game->IsGameStarted());
    EXPECT_EQ(Visible(), "InGamePanel TutorialPanel");
    EXPECT_FALSE(Logged(engine::LogLevel::Error, "Game is already started"));
}

TEST_F(LevelScreensTest, TheInGameScreenCatchesUpWithARunStartedBeforeItsInitialisation) {
    ASSERT_NO_FATAL_FAILURE(Build({}));
    NewTouch();
    ASSERT_NO_FATAL_FAILURE(
        Load(R"({"objects": [{"name": "LateInGame", "components": [{"type": "InGameUIController",
        "fields": {"uiObjects": [{"ref": "latePanel", "component": "RectTransform"}]}}],
        "children": [{"id": "latePanel", "name": "LatePanel", "components": [{"type": "RectTransform"}]}]}]})"));
    Get<InGameUIController>("LateInGame")->Initialize();
    EXPECT_TRUE(Shown("LatePanel"));
    game->WinGame();
    EXPECT_FALSE(Shown("LatePanel"));
}

}  // namespace
}  // namespace nestwork_test
