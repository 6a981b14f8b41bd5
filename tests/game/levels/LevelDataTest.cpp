// The levels of the main scene as data: each builds without a message into a complete level
// (vehicle, house, rooms, cradles with boxes, products, placements and entrances), its yard can be
// emptied (solved here from the cradles' cells and axes and the rocks), and the set grows in
// difficulty as designed: a two-cradle, one-room tutorial first (and two more levels with a hand), then one new idea at a time
// (cradles that wait for others, a second room, rocks, chains, obstacles in the house, a third
// room, a legendary product, four and five rooms), each quarter of the set harder than the one
// before and the last level the hardest.
#include <algorithm>
#include <cmath>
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
    int rocks = 0;
    int yardRounds = 0;  // rounds of swipes the yard needs (0: it cannot be emptied)
    bool multiRoomProduct = false;

    // The ideas a player meets in this level.
    std::set<std::string> Ideas() const {
        std::set<std::string> ideas;
        if (yardRounds >= 2) ideas.insert("a cradle waits for another");
        if (yardRounds >= 4) ideas.insert("a chain of cradles");
        if (rocks > 0) ideas.insert("rocks in the yard");
        if (obstacles > 0) ideas.insert("obstacles in the house");
        if (legendary > 0) ideas.insert("a legendary product");
        for (int r = 2; r <= rooms; ++r) ideas.insert(std::to_string(r) + " rooms");
        return ideas;
    }
    // How hard the level is: more to carry, longer waits in the yard, more in the way, more rooms.
    float Difficulty() const {
        return static_cast<float>(cradles) + 1.5f * static_cast<float>(std::max(0, yardRounds - 1)) +
               0.5f * static_cast<float>(rocks + obstacles) + static_cast<float>(rooms);
    }
};

// The yard as a puzzle on its grid of cells (5 columns x = -4 .. 4, 6 rows z = -5 .. 5, 2 units
// a cell): a cradle can go when one way along its axis is clear to the belt. Returns how many
// rounds of swipes empty it (each round swipes every cradle that can go), 0 when it cannot.
struct YardCell {
    int column = 0, row = 0;
    bool cradle = false;
    bool alongZ = true;
};
int YardRounds(std::vector<YardCell> cells) {
    auto occupied = [&](int c, int r) {
        return std::any_of(cells.begin(), cells.end(),
                           [&](const YardCell& y) { return y.column == c && y.row == r; });
    };
    auto clear = [&](const YardCell& y, int dc, int dr) {
        for (int c = y.column + dc, r = y.row + dr; c >= 0 && c < 5 && r >= 0 && r < 6; c += dc, r += dr)
            if (occupied(c, r)) return false;
        return true;
    };
    int rounds = 0;
    while (std::any_of(cells.begin(), cells.end(), [](const YardCell& y) { return y.cradle; })) {
        std::vector<size_t> leaving;
        for (size_t i = 0; i < cells.size(); ++i) {
            const YardCell& y = cells[i];
            if (!y.cradle) continue;
            const bool free =
                y.alongZ ? clear(y, 0, 1) || clear(y, 0, -1) : clear(y, 1, 0) || clear(y, -1, 0);
            if (free) leaving.push_back(i);
        }
        if (leaving.empty()) return 0;
        for (auto it = leaving.rbegin(); it != leaving.rend(); ++it)
            cells.erase(cells.begin() + static_cast<long>(*it));
        ++rounds;
    }
    return rounds;
}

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
        // The yard's grid: every cradle and every other thing standing in the yard (the rocks).
        std::vector<YardCell> yard;
        auto cellOf = [&](const glm::vec3& p, YardCell& cell) {
            const float c = (p.x + 4.0f) / 2.0f, r = (5.0f - p.z) / 2.0f;
            cell.column = static_cast<int>(std::lround(c));
            cell.row = static_cast<int>(std::lround(r));
            const bool onGrid = std::abs(c - cell.column) < 0.01f && std::abs(r - cell.row) < 0.01f &&
                                cell.column >= 0 && cell.column < 5 && cell.row >= 0 && cell.row < 6;
            EXPECT_TRUE(onGrid) << data.levelName << ": something off the yard's cells at " << p.x << ", "
                                << p.z;
            EXPECT_FALSE(
                std::any_of(yard.begin(), yard.end(),
                            [&](const YardCell& y) { return y.column == cell.column && y.row == cell.row; }))
                << data.levelName << ": two things on one cell";
        };
        for (Cradle* cradle : cradles) {
            YardCell cell;
            cell.cradle = true;
            cell.alongZ = std::abs(cradle->transform()->Forward().z) > 0.5f;
            cellOf(cradle->transform()->Position(), cell);
            yard.push_back(cell);
        }
        if (engine::Transform* rocks = root->transform()->Find("Yard"))
            for (engine::Transform* thing : rocks->Children())
                if (!thing->gameObject()->GetComponent<Cradle>()) {
                    YardCell cell;
                    cellOf(thing->Position(), cell);
                    yard.push_back(cell);
                    ++shape.rocks;
                }
        shape.yardRounds = YardRounds(yard);
        EXPECT_GT(shape.yardRounds, 0) << data.levelName << ": the yard cannot be emptied";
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
            shape.multiRoomProduct = shape.multiRoomProduct || box->targetRooms.size() > 1;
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
    ASSERT_EQ(levels.size(), 20u);
    std::vector<LevelShape> shapes;
    std::set<std::string> names;
    for (LevelData* data : levels) {
        ASSERT_NE(data, nullptr);
        EXPECT_FALSE(data->levelName.empty());
        EXPECT_TRUE(names.insert(data->levelName).second) << "level name used twice: " << data->levelName;
        shapes.push_back(Inspect(*data));
    }

    // The first level teaches the swipe: two cradles, one room, a finger per cradle, nothing else.
    const LevelShape& first = shapes.front();
    EXPECT_TRUE(first.tutorial);
    EXPECT_EQ(first.cradles, 2);
    EXPECT_EQ(first.rooms, 1);
    EXPECT_EQ(first.tutorialCradles, 2);
    EXPECT_TRUE(first.Ideas().empty());
    auto* tutorial = E().FindObjectOfType<TamberTemplate::UI::SwipeTutorial>();
    ASSERT_NE(tutorial, nullptr) << "the main scene has a swipe tutorial";
    EXPECT_GE(static_cast<int>(tutorial->fingers.size()), first.tutorialCradles);
    // The next two levels teach one more way each (sideways, then backwards), then no more hands.
    for (size_t i = 1; i < shapes.size(); ++i) {
        EXPECT_EQ(shapes[i].tutorial, i < 3) << shapes[i].name;
        if (i < 3) {
            EXPECT_GE(shapes[i].tutorialCradles, 1) << shapes[i].name;
        }
        EXPECT_GE(static_cast<int>(tutorial->fingers.size()), shapes[i].tutorialCradles) << shapes[i].name;
    }

    // New ideas come one at a time, and every one of them comes.
    std::set<std::string> met;
    for (const LevelShape& s : shapes) {
        EXPECT_LE(s.cradles, 8) << s.name << ": the hall has eight placements";
        int fresh = 0;
        for (const std::string& idea : s.Ideas()) fresh += met.insert(idea).second;
        EXPECT_LE(fresh, 1) << s.name << " brings more than one new idea at once";
    }
    for (const char* idea :
         {"a cradle waits for another", "a chain of cradles", "rocks in the yard", "obstacles in the house",
          "a legendary product", "2 rooms", "3 rooms", "4 rooms", "5 rooms"})
        EXPECT_TRUE(met.count(idea)) << "no level brings " << idea;
    EXPECT_TRUE(std::any_of(shapes.begin(), shapes.end(), [](const LevelShape& s) {
        return s.multiRoomProduct;
    })) << "some product belongs in more than one room";

    // Each quarter of the set is harder than the one before; the last level is the hardest; no level
    // after the first four is as easy as the tutorial's neighbours.
    const size_t quarter = shapes.size() / 4;
    float previous = 0.0f;
    for (size_t q = 0; q < 4; ++q) {
        float sum = 0.0f;
        for (size_t i = q * quarter; i < (q + 1) * quarter; ++i) sum += shapes[i].Difficulty();
        const float mean = sum / static_cast<float>(quarter);
        EXPECT_GT(mean, previous) << "levels " << q * quarter + 1 << " to " << (q + 1) * quarter
                                  << " are not harder than the quarter before";
        previous = mean;
    }
    for (size_t i = 0; i + 1 < shapes.size(); ++i)
        EXPECT_LT(shapes[i].Difficulty(), shapes.back().Difficulty())
            << shapes[i].name << " is as hard as the finale";
    for (size_t i = 4; i < shapes.size(); ++i)
        EXPECT_GT(shapes[i].Difficulty(), shapes[3].Difficulty())
            << shapes[i].name << " falls back to the start";
}

}  // namespace
}  // namespace nestwork_test
