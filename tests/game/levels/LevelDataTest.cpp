// The levels of the main scene as data: each builds without a message into a complete level
// (vehicle, house, rooms, cradles with boxes, products, placements and entrances), and the set
// grows in difficulty as designed: a two-cradle, one-room tutorial first, up to eight cradles and
// four rooms, obstacles in the house and a legendary product later on.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/Instantiate.h"
#include "engine/assets/SceneFiles.h"
#include "engine/assets/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "game/gameplay/CollectPoint.h"
#include "game/gameplay/Cradle.h"
#include "game/gameplay/DragObstacle.h"
#include "game/gameplay/House.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/Product.h"
#include "game/gameplay/ProductBox.h"
#include "game/gameplay/Room.h"
#include "game/gameplay/Vehicle.h"
#include "support/GameTestFixture.h"
#include "template/data/LevelData.h"
#include "template/managers/LevelManager.h"
#include "template/ui/SwipeTutorial.h"

namespace nestwork_test {
namespace {

using namespace Nestwork;
using TamberTemplate::Data::LevelData;
using TamberTemplate::Managers::LevelManager;

// What one level holds, read from its built hierarchy.
struct LevelShape {
    std::string name;
    bool tutorial = false;
    int cradles = 0;
    int rooms = 0;
    int obstacles = 0;
    int legendary = 0;
    int tutorialCradles = 0;
};

class LevelDataTest : public GameTest {
protected:
    // The main scene as the app loads it (its objects awake; nothing has started, so no level is
    // loaded yet) and the level list of its level manager.
    std::vector<LevelData*> MainSceneLevels() {
        std::string error;
        EXPECT_TRUE(engine::LoadStartScene(E(), "scenes/main.scene.json", error)) << error;
        std::vector<LevelData*> out;
        if (LevelManager* levels = LevelManager::Instance())
            for (auto& data : levels->Levels) out.push_back(data.Get());
        return out;
    }

    // Builds the level, checks that every part is wired, and returns its shape. Adds a failure
    // naming the level and the part for each fault.
    LevelShape Inspect(LevelData& data) {
        LevelShape shape;
        shape.name = data.levelName;
        shape.tutorial = data.hasTutorial;
        const size_t messages = E().LogRecords().Records().size();
        engine::Template* prefab = data.levelPrefab.Get();
        if (!prefab) {
            ADD_FAILURE() << data.levelName << ": no levelPrefab";
            return shape;
        }
        engine::GameObject* root = engine::Instantiate(*prefab);
        const auto& records = E().LogRecords().Records();
        for (size_t i = messages; i < records.size(); ++i)
            if (records[i].level != engine::LogLevel::Info)
                ADD_FAILURE() << data.levelName << " logged while building: " << records[i].text;

        auto* level = root->GetComponent<LevelController>();
        if (!level) {
            ADD_FAILURE() << data.levelName << ": the root has no LevelController";
            engine::DestroyImmediate(root);
            return shape;
        }
        EXPECT_NE(level->vehicle(), nullptr) << data.levelName;
        House* house = level->house();
        EXPECT_NE(house, nullptr) << data.levelName;
        const std::vector<Room*> rooms = root->GetComponentsInChildren<Room>();
        shape.rooms = static_cast<int>(rooms.size());
        shape.obstacles = static_cast<int>(root->GetComponentsInChildren<DragObstacle>().size());
        shape.tutorialCradles = static_cast<int>(level->tutorialCradles.size());
        for (Room* room : rooms) {
            EXPECT_NE(room->GetComponent<engine::BoxCollider>(), nullptr)
                << data.levelName << ": room " << room->gameObject()->Name();
            EXPECT_TRUE(house && room->transform()->IsChildOf(house->transform())) << data.levelName;
        }

        const std::vector<Cradle*> cradles = root->GetComponentsInChildren<Cradle>();
        shape.cradles = static_cast<int>(cradles.size());
        EXPECT_EQ(level->boxCount, shape.cradles) << data.levelName;
        std::set<const engine::Transform*> placements;
        for (Cradle* cradle : cradles) {
            const std::string where = data.levelName + "/" + cradle->gameObject()->Name();
            EXPECT_NE(cradle->PlateCollider(), nullptr) << where;
            CollectPoint* entrance = cradle->collectPoint.Get();
            EXPECT_TRUE(entrance && entrance->carrierPoint && !entrance->exitPath.empty())
                << where << ": entrance";
            ProductBox* box = cradle->productBox.Get();
            if (!box) {
                ADD_FAILURE() << where << ": no productBox";
                continue;
            }
            engine::Template* product = box->productPrefab.Get();
            EXPECT_TRUE(product && product->Root()->GetComponent<Product>()) << where << ": product template";
            const engine::Transform* placement = box->boxPlacement.Get();
            EXPECT_TRUE(placement && house && placement->IsChildOf(house->transform()))
                << where << ": placement in the house";
            EXPECT_TRUE(placements.insert(placement).second)
                << where << ": placement shared with another box";
            if (box->containsLegendaryProduct) {
                ++shape.legendary;
                continue;
            }
            EXPECT_FALSE(box->targetRooms.empty()) << where << ": no target room";
            for (auto& r : box->targetRooms)
                EXPECT_TRUE(std::find(rooms.begin(), rooms.end(), r.Get()) != rooms.end())
                    << where << ": a target room of another level";
        }
        for (auto& c : level->tutorialCradles)
            EXPECT_TRUE(std::find(cradles.begin(), cradles.end(), c.Get()) != cradles.end())
                << data.levelName << ": tutorial cradle";
        engine::DestroyImmediate(root);
        return shape;
    }
};

TEST_F(LevelDataTest, EveryLevelBuildsCompleteAndTheyGrowInDifficulty) {
    const std::vector<LevelData*> levels = MainSceneLevels();
    ASSERT_GE(levels.size(), 6u);
    std::vector<LevelShape> shapes;
    std::set<std::string> names;
    for (LevelData* data : levels) {
        ASSERT_NE(data, nullptr);
        EXPECT_FALSE(data->levelName.empty());
        EXPECT_TRUE(names.insert(data->levelName).second) << "level name used twice: " << data->levelName;
        shapes.push_back(Inspect(*data));
    }

    // The first level teaches the swipe: two cradles, one room, a finger per cradle.
    const LevelShape& first = shapes.front();
    EXPECT_TRUE(first.tutorial);
    EXPECT_EQ(first.cradles, 2);
    EXPECT_EQ(first.rooms, 1);
    EXPECT_EQ(first.tutorialCradles, 2);
    auto* tutorial = E().FindObjectOfType<TamberTemplate::UI::SwipeTutorial>();
    ASSERT_NE(tutorial, nullptr) << "the main scene has a swipe tutorial";
    EXPECT_GE(static_cast<int>(tutorial->fingers.size()), first.tutorialCradles);

    int maxCradles = 0, maxRooms = 0, legendary = 0, withObstacles = 0;
    for (size_t i = 1; i < shapes.size(); ++i) {
        EXPECT_FALSE(shapes[i].tutorial) << shapes[i].name;
        EXPECT_GE(shapes[i].cradles, shapes[i - 1].cradles)
            << shapes[i].name << " has fewer cradles than the level before";
        EXPECT_GE(shapes[i].rooms, shapes[i - 1].rooms)
            << shapes[i].name << " has fewer rooms than the level before";
    }
    for (const LevelShape& s : shapes) {
        EXPECT_LE(s.cradles, 8) << s.name;
        maxCradles = std::max(maxCradles, s.cradles);
        maxRooms = std::max(maxRooms, s.rooms);
        legendary += s.legendary;
        withObstacles += s.obstacles > 0;
    }
    EXPECT_EQ(maxCradles, 8);
    EXPECT_GE(maxRooms, 3);
    EXPECT_LE(maxRooms, 4);
    EXPECT_GE(legendary, 1);
    EXPECT_GE(withObstacles, 2);
}

}  // namespace
}  // namespace nestwork_test
