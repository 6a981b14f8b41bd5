// LevelReward: a won level adds its price to the saved money and shows the amount on the win
// panel's label; a level without data or price earns nothing; each win asks the ad manager.
#include <filesystem>
#include <fstream>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Template.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Text.h"
#include "support/GameTestFixture.h"
#include "template/data/LevelData.h"
#include "template/managers/GameController.h"
#include "template/managers/LevelManager.h"
#include "template/managers/LevelReward.h"
#include "template/sdk/Services.h"
#include "template/sdk/TamberAdvManager.h"

namespace nestwork_test {
namespace {

using TamberTemplate::Data::LevelData;
using TamberTemplate::Managers::GameController;
using TamberTemplate::Managers::LevelManager;
using TamberTemplate::Managers::LevelReward;

class LevelRewardTest : public GameTest {
protected:
    // One level (a template whose root is a LevelController) of this price.
    LevelData* AddLevel(int price) {
        engine::AssetDatabase& db = E().GetSystem<engine::AssetDatabase>();
        std::filesystem::create_directories(_dir / "assets" / "levels");
        db.SetRoot((_dir / "assets").string());
        std::ofstream(_dir / "assets" / "levels" / "a.template.json")
            << R"({"root": {"name": "Level_a", "components": [{"type": "LevelController"}]}})";
        auto data = std::make_unique<LevelData>();
        data->levelName = "a";
        data->price = price;
        data->levelPrefab = db.Load<engine::Template>("levels/a.template.json");
        return static_cast<LevelData*>(db.Add("levels/a.asset.json", std::move(data)));
    }
    // The controller, the level manager with the level loaded, the ad manager and the reward
    // with its label.
    void Build(int price) {
        game = Make<GameController>("Game", [](GameController& g) { g.autoStart = false; });
        Make<TamberTemplate::SDK::TamberAdvManager>("Ads");
        label = Make<engine::ui::Text>("Reward");
        reward = Make<LevelReward>("LevelReward", [&](LevelReward& r) {
            r.rewardLabel = label;
            r.suffix = " coins";
        });
        LevelData* level = AddLevel(price);
        levels = Make<LevelManager>("Levels", [&](LevelManager& m) { m.Levels = {level}; });
        for (int i = 0; i < 120 && !levels->LevelIsLoaded(); ++i) E().StepFrames(1);
        ASSERT_TRUE(levels->LevelIsLoaded());
    }
    void Win() {
        game->StartGame();
        game->WinGame();
    }

    GameController* game = nullptr;
    LevelManager* levels = nullptr;
    LevelReward* reward = nullptr;
    engine::ui::Text* label = nullptr;
};

TEST_F(LevelRewardTest, AWinEarnsTheLevelsPriceSavedAtOnceAndShownOnTheLabel) {
    ASSERT_NO_FATAL_FAILURE(Build(125));
    Win();
    EXPECT_EQ(game->Money(), 125);
    EXPECT_EQ(E().Prefs().GetInt(GameController::MoneySaveKey), 125);
    EXPECT_EQ(reward->LastReward(), 125);
    EXPECT_EQ(label->GetText(), "+125 coins");
    EXPECT_TRUE(label->gameObject()->ActiveSelf());
    Win();
    EXPECT_EQ(game->Money(), 250);
    // Each win asks the interstitial rule (level 0 is before its start level: nothing shows).
    EXPECT_TRUE(Logged(engine::LogLevel::Info, "Skipping intersittial"));
}

TEST_F(LevelRewardTest, ALevelWithoutAPriceEarnsNothingAndHidesTheLabel) {
    for (const int price : {0, -30}) {
        SCOPED_TRACE(price);
        StartEngine();
        ASSERT_NO_FATAL_FAILURE(Build(price));
        Win();
        EXPECT_EQ(game->Money(), 0);
        EXPECT_FALSE(label->gameObject()->ActiveSelf());
    }
}

}  // namespace
}  // namespace nestwork_test
