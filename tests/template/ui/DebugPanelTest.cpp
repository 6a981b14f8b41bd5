// DebugPanelController and DevelopmentOnly: the label as the panel's only state, reset and jump
// (ending a run as a win first; a reset starting over as a first launch would), the level shown
// counted from 1, and when the panel is shown.
#include <memory>

#include "engine/prefs/Preferences.h"
#include "engine/ui/Text.h"
#include "support/UITestFixture.h"
#include "template/data/LevelData.h"
#include "template/managers/GameController.h"
#include "template/managers/LevelManager.h"
#include "template/ui/DebugPanelController.h"

namespace nestwork_test {
namespace {

using TamberTemplate::Data::LevelData;
using TamberTemplate::Managers::GameController;
using TamberTemplate::Managers::LevelManager;
using TamberTemplate::UI::DebugPanelController;

// The level paths here must match the assets Build registers. With autoStart off, a run begins
// only when a test calls StartGame, so tests choose whether the panel acts during a run or between
// runs. DevelopmentOnly sits on the parent and targets the child panel, so the object that decides
// is not the one shown or hidden.
constexpr const char* SCENE = R"({"objects": [
  {"name": "Remote", "components": [{"type": "RemoteParameters"}]},
  {"name": "Game", "components": [{"type": "GameController", "fields": {"autoStart": false}}]},
  {"name": "Levels", "components": [{"type": "LevelManager", "fields": {
     "Levels": ["test/a.asset.json", "test/b.asset.json", "test/c.asset.json"]}}]},
  {"name": "PanelRoot", "components": [{"type": "DevelopmentOnly", "fields": {"target": {"ref": "panel"}}}], "children": [
    {"id": "panel", "name": "Panel", "components": [{"type": "DebugPanelController",
       "fields": {"debugLevelLabel": {"ref": "label", "component": "Text"}}}],
     "children": [{"id": "label", "name": "Label", "components": [{"type": "Text"}]}]}]}]})";

// Each test starts through Build, which replaces the engine; saved preferences written before
// Build are read by the controller it creates, which is how a test picks its starting level.
class DebugPanelTest : public UITest {
protected:
    // A new launch in (or out of) development mode, with a remote configuration.
    void Build(bool development = true, const std::string& remote = "{}") {
        // The engine comes first because the remote configuration and the level assets belong to
        // the new one, and both must be in place before the scene loads and its components read
        // them.
        StartEngine(development);
        SetRemote(remote);
        engine::AssetDatabase& db = E().GetSystem<engine::AssetDatabase>();
        for (const char* name : {"a", "b", "c"}) {
            auto data = std::make_unique<LevelData>();
            data->levelName = name;
            db.Add(std::string("test/") + name + ".asset.json", std::move(data));
        }
        ASSERT_NO_FATAL_FAILURE(Load(SCENE));
        Frames(2);  // start pass, then the first load
        // Fetched again on each Build, since pointers from an earlier launch refer to objects of
        // the engine that was replaced.
        game = GameController::Instance();
        panel = E().FindObjectOfType<DebugPanelController>(true);
    }
    std::string Label() { return Get<engine::ui::Text>("Label")->GetText(); }
    void SetLabel(const std::string& text) { Get<engine::ui::Text>("Label")->SetText(text); }
    // Asks the level manager rather than the controller, so a test can check the level really
    // loaded separately from the index in game->Level(). A level must be loaded, as the data
    // pointer is used unchecked.
    std::string Loaded() { return LevelManager::Instance()->ActiveLevelData()->levelName; }

    GameController* game = nullptr;
    DebugPanelController* panel = nullptr;
};

TEST_F(DebugPanelTest, StepsParseTheLabelAfreshAndLeaveTextThatIsNoNumber) {
    E().Prefs().SetInt(GameController::LevelSaveKey, 2);
    ASSERT_NO_FATAL_FAILURE(Build());
    EXPECT_EQ(Label(), "3");  // level index 2 is shown as the title shows it

    struct Case {
        const char* label;
        bool increase;
        const char* expected;
    };
    // The whole text must be a number: "3.5" and " 4" stay as they are, while "+2" reads as 2 and
    // comes back as "3" without its sign. Stepping down has no floor at 0 or 1, and the largest
    // int is left alone instead of overflowing.
    const Case cases[] = {
        {"0", false, "-1"},   {"-1", false, "-2"},  {"7", true, "8"},
        {"+2", true, "3"},    {"abc", true, "abc"}, {"", false, ""},
        {"3.5", true, "3.5"}, {" 4", true, " 4"},   {"2147483647", true, "2147483647"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SetLabel(c.label);
        if (c.increase)
            panel->IncreaseDebugLevelField();
        else
            panel->DecreaseDebugLevelField();
        EXPECT_EQ(Label(), c.expected);
    }
}

TEST_F(DebugPanelTest, AResetDuringARunWinsItWipesTheSaveAndStartsOverAtTheFirstLevel) {
    E().Prefs().SetInt(GameController::LevelSaveKey, 2);
    E().Prefs().SetInt(GameController::MoneySaveKey, 40);
    E().Prefs().SetString("unlocked_items", "dog_red");
    ASSERT_NO_FATAL_FAILURE(Build());
    EXPECT_EQ(Loaded(), "c");
    game->StartGame();
    std::vector<int> levelChanges;
    // Added after Build, so the first load is not recorded and the list holds only what the reset
    // raises.
    game->OnLevelChanged.Add([&](int level) { levelChanges.push_back(level); });
    panel->ResetGameData();
    EXPECT_EQ(Reports(), (std::vector<std::string>{"level_started 3", "level_completed 3"}));
    EXPECT_FALSE(E().Prefs().HasKey("unlocked_items"));
    // The fallback of -1 tells a stored 0 from a missing key: the reset must leave level and money
    // written as 0, not merely absent.
    EXPECT_EQ(E().Prefs().GetInt(GameController::LevelSaveKey, -1), 0);
    EXPECT_EQ(E().Prefs().GetInt(GameController::MoneySaveKey, -1), 0);
    EXPECT_EQ(Loaded(), "a");
    EXPECT_EQ(Label(), "1");
    // Memory agrees with the save and with what is loaded: the title follows, the next level is b.
    EXPECT_EQ(levelChanges, std::vector<int>{0});
    EXPECT_EQ(game->Level(), 0);
    EXPECT_EQ(game->Money(), 0);
    game->IncreaseLevel();
    EXPECT_EQ(Loaded(), "b");
}

TEST_F(DebugPanelTest, AJumpEndsARunAsAWinAndLoadsTheLevelOfTheLabel) {
    ASSERT_NO_FATAL_FAILURE(Build());
    game->StartGame();
    // "0" is a valid number but no level, because labels count from 1; "x" below is no number at
    // all. Neither may end the run.
    SetLabel("0");
    panel->GoDebugLevelField();
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "DebugPanelController: there is no level 0"));
    EXPECT_TRUE(game->IsGameStarted());  // refused before the run was touched
    SetLabel("x");
    panel->GoDebugLevelField();
    EXPECT_TRUE(game->IsGameStarted());

    // Label 2 means index 1, which is asset b. The run on level 1 is reported completed before the
    // jump, and no second level_started follows because autoStart is off.
    SetLabel("2");
    panel->GoDebugLevelField();
    EXPECT_FALSE(game->IsGameStarted());
    EXPECT_EQ(Reports(), (std::vector<std::string>{"level_started 1", "level_completed 1"}));
    EXPECT_EQ(game->Level(), 1);
    EXPECT_EQ(E().Prefs().GetInt(GameController::LevelSaveKey, -1), 1);
    EXPECT_EQ(Loaded(), "b");
}

TEST_F(DebugPanelTest, ThePanelShowsInDevelopmentModeOrWhileTheRemoteDebugModeIsOn) {
    struct Case {
        bool development;
        const char* remote;
        bool shown;
    };
    // Either condition alone is enough to show the panel, and with neither it stays hidden.
    const Case cases[] = {
        {true, "{}", true},
        {false, "{}", false},
        {false, R"({"isDebugMode": true})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.development ? "development, " : "player, ") + c.remote);
        ASSERT_NO_FATAL_FAILURE(Build(c.development, c.remote));
        EXPECT_EQ(Shown("Panel"), c.shown);
    }
}

}  // namespace
}  // namespace nestwork_test
