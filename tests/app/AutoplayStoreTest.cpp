// The automatic player in the store of the main scene: it buys through fingers along the way (a
// rewarded look first, then money looks once wins have earned their price), every purchase is
// worn by its pet, and the next launch on the same data folder starts with the items and looks
// of the first.
#include <algorithm>
#include <string>
#include <vector>

#include "app/autoplay/Autoplayer.h"
#include "engine/assets/SceneFiles.h"
#include "support/GameTestFixture.h"
#include "template/managers/GameController.h"
#include "template/store/CatController.h"
#include "template/store/CatsData.h"
#include "template/store/DogController.h"
#include "template/store/DogsData.h"
#include "template/store/StoreController.h"

namespace nestwork_test {
namespace {

using Nestwork::Autoplay::Autoplayer;
using Nestwork::Autoplay::AutoplayOptions;
using Nestwork::Autoplay::LevelReport;
using TamberTemplate::Managers::GameController;
using TamberTemplate::Store::StoreController;

class AutoplayStoreTest : public GameTest {
protected:
    void Launch() {
        std::string error;
        ASSERT_TRUE(engine::LoadStartScene(E(), "scenes/main.scene.json", error)) << error;
    }
    std::vector<LevelReport> Play(int levels) {
        AutoplayOptions options;
        options.levels = levels;
        Autoplayer player(E(), options);
        return player.Run();
    }
    int Count(const std::string& report) {
        const auto all = Reports();
        return static_cast<int>(std::count(all.begin(), all.end(), report));
    }
    // The texture the first dog / cat mesh wears.
    engine::Texture* DogWears() {
        return E().FindObjectOfType<TamberTemplate::Store::DogController>()->WornTexture();
    }
    engine::Texture* CatWears() {
        return E().FindObjectOfType<TamberTemplate::Store::CatController>()->WornTexture();
    }
};

TEST_F(AutoplayStoreTest, BuysAlongTheWayAndTheNextLaunchStartsWithTheItemsAndLooks) {
    ASSERT_NO_FATAL_FAILURE(Launch());
    const std::vector<LevelReport> reports = Play(3);
    ASSERT_EQ(reports.size(), 3u);
    for (const LevelReport& r : reports) EXPECT_TRUE(r.won) << Autoplayer::FormatReport(r);
    // Level 1 starts with no money: the one rewarded look; level 2 with level 1's 100.
    EXPECT_EQ(reports[0].bought, std::vector<std::string>{"dog_starry (ad)"});
    EXPECT_EQ(reports[1].bought, std::vector<std::string>{"dog_dalmatian (100)"});
    EXPECT_EQ(reports[2].bought, std::vector<std::string>{"cat_silver (100)"});
    EXPECT_EQ(Autoplayer::FormatReport(reports[1]).substr(0, 6), "level ");
    EXPECT_NE(Autoplayer::FormatReport(reports[1]).find(", bought dog_dalmatian (100)"), std::string::npos);
    EXPECT_EQ(Count("custom store_opened 1"), 1);
    EXPECT_EQ(Count("custom head_is_bought 1"), 1);
    EXPECT_EQ(Count("custom tongue_is_bought 3"), 1);

    StoreController* store = StoreController::Instance();
    GameController* game = GameController::Instance();
    ASSERT_TRUE(store && game);
    const std::vector<std::string> unlocked = store->UnlockedItems;
    StoreItem* dog = store->GetActiveItemOfType(StoreItemType::Dogs);
    StoreItem* cat = store->GetActiveItemOfType(StoreItemType::Cats);
    EXPECT_EQ(dog->Key, "dog_dalmatian");
    EXPECT_EQ(cat->Key, "cat_silver");
    EXPECT_EQ(DogWears(), dynamic_cast<DogsData*>(dog)->DogTexture.Get());
    EXPECT_EQ(CatWears(), dynamic_cast<CatsData*>(cat)->CatTexture.Get());
    // Levels 1 to 3 earned 100 + 125 + 150; the two money looks cost 200.
    EXPECT_EQ(game->Money(), 175);

    StartEngine();
    ASSERT_NO_FATAL_FAILURE(Launch());
    E().StepFrames(3);
    store = StoreController::Instance();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->UnlockedItems, unlocked);
    EXPECT_EQ(store->GetActiveItemOfType(StoreItemType::Dogs)->Key, "dog_dalmatian");
    EXPECT_EQ(store->GetActiveItemOfType(StoreItemType::Cats)->Key, "cat_silver");
    EXPECT_EQ(DogWears(),
              dynamic_cast<DogsData*>(store->GetActiveItemOfType(StoreItemType::Dogs))->DogTexture.Get());
    EXPECT_EQ(CatWears(),
              dynamic_cast<CatsData*>(store->GetActiveItemOfType(StoreItemType::Cats))->CatTexture.Get());
    EXPECT_EQ(GameController::Instance()->Money(), 175);
}

}  // namespace
}  // namespace nestwork_test
