// LevelController: the look-ups of its level's vehicle and house and the count of its cradles.
#include "game/gameplay/Cradle.h"
#include "game/gameplay/House.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/Vehicle.h"
#include "support/GameTestFixture.h"

namespace nestwork_test {
namespace {

using Nestwork::LevelController;

TEST_F(GameTest, LevelControllerFindsItsVehicleHouseAndActiveCradles) {
    engine::Scene& scene = E().ActiveScene();
    // The root stays inactive while its children are added, so the controller wakes with the full
    // hierarchy below it. Waking earlier, it would look for a vehicle and a house that do not
    // exist yet.
    engine::GameObject* root = scene.CreateObject("Level");
    root->SetActive(false);
    auto* level = root->AddComponent<LevelController>();
    auto* vehicle = scene.CreateObject("Vehicle", root)->AddComponent<Nestwork::Vehicle>();
    // With two vehicles in the level, the one created first is expected. The house sits one level
    // deeper, so the search has to go below direct children.
    scene.CreateObject("Vehicle2", root)->AddComponent<Nestwork::Vehicle>();
    engine::GameObject* houseObject = scene.CreateObject("HouseRoot", root);
    auto* house = scene.CreateObject("House", houseObject)->AddComponent<Nestwork::House>();
    for (int i = 0; i < 3; ++i)
        scene.CreateObject("Cradle" + std::to_string(i), root)->AddComponent<Nestwork::Cradle>();
    root->Child(4)->SetActive(false);  // the third cradle
    root->SetActive(true);

    EXPECT_EQ(level->vehicle(), vehicle);
    EXPECT_EQ(level->house(), house);
    // Three cradles less the inactive one.
    EXPECT_EQ(level->boxCount, 2);

    engine::GameObject* empty = scene.CreateObject("EmptyLevel");
    // Added to an active object without children: the look-ups give null and the count zero.
    auto* bare = empty->AddComponent<LevelController>();
    EXPECT_EQ(bare->vehicle(), nullptr);
    EXPECT_EQ(bare->house(), nullptr);
    EXPECT_EQ(bare->boxCount, 0);
}

}  // namespace
}  // namespace nestwork_test
