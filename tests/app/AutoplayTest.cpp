// The automatic player on the real main scene: it wins every level through fingers alone, its
// yard planning makes the order of swipes matter where the levels say it does, and a level that
// cannot be won is reported as lost with the reason.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/autoplay/Autoplayer.h"
#include "app/autoplay/YardPlanner.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/SceneFiles.h"
#include "engine/assets/Template.h"
#include "engine/core/Transform.h"
#include "game/gameplay/Cradle.h"
#include "game/gameplay/LevelController.h"
#include "support/GameTestFixture.h"
#include "template/data/LevelData.h"
#include "template/managers/GameController.h"
#include "template/managers/LevelManager.h"

namespace nestwork_test {
namespace {

using Nestwork::Autoplay::Autoplayer;
using Nestwork::Autoplay::AutoplayOptions;
using Nestwork::Autoplay::LevelReport;
using Nestwork::Autoplay::YardPlanner;
using TamberTemplate::Data::LevelData;
using TamberTemplate::Managers::LevelManager;

// The fixture takes the engine, the recorded reports and the log checks from GameTest. A test
// launches the scene, may swap levels or assets, then runs an Autoplayer on the same engine and
// compares its LevelReports with what the game itself reported through Count.
class AutoplayTest : public GameTest {
protected:
    // The main scene as the app loads it; nothing has started yet.
    LevelManager* Launch() {
        std::string error;
        // EXPECT rather than ASSERT, since gtest's ASSERT macros return without a value and cannot
        // stand in a function that returns one. A failed load therefore carries on to the return,
        // and the tests check the pointer themselves.
        EXPECT_TRUE(engine::LoadStartScene(E(), "scenes/main.scene.json", error)) << error;
        return LevelManager::Instance();
    }
    int Count(const std::string& report) {
        // One local list supplies both iterators. The match is on the whole text, so
        // "level_started 1" does not count "level_started 10".
        const auto all = Reports();
        return static_cast<int>(std::count(all.begin(), all.end(), report));
    }
};

TEST_F(AutoplayTest, WinsEveryLevelOfTheMainSceneThroughFingersAlone) {
    LevelManager* levels = Launch();
    ASSERT_NE(levels, nullptr);
    const int n = static_cast<int>(levels->Levels.size());
    ASSERT_GE(n, 6);
    AutoplayOptions options;
    options.levels = n;
    Autoplayer player(E(), options);
    const std::vector<LevelReport> reports = player.Run();

    ASSERT_EQ(static_cast<int>(reports.size()), n);
    for (int i = 0; i < n; ++i) {
        const LevelReport& r = reports[i];
        SCOPED_TRACE(Autoplayer::FormatReport(r));
        EXPECT_TRUE(r.won);
        EXPECT_EQ(r.number, i + 1);
        EXPECT_EQ(r.stumbles, 0) << "the player swipes only cradles whose way is clear";
        EXPECT_GT(r.gameSeconds, 0.0f);
        // Each level as the game saw it: started, both phase events once, completed.
        const std::string k = std::to_string(i + 1);
        // Exactly one of each, so an event sent twice fails just as a missing one does.
        EXPECT_EQ(Count("level_started " + k), 1);
        EXPECT_EQ(Count("custom VEHICLE_TO_HOUSE " + k), 1);
        EXPECT_EQ(Count("custom HOUSE_COMPLETED_ONCE " + k), 1);
        EXPECT_EQ(Count("level_completed " + k), 1);
    }
    EXPECT_EQ(Autoplayer::FormatSummary(reports, n),
              "summary: won " + std::to_string(n) + " of " + std::to_string(n) + " levels");
    // One swipe per cradle: the planner never needed a second try.
    EXPECT_EQ(reports.front().swipes, 2);
    EXPECT_EQ(reports.back().swipes, 8);
}

TEST_F(AutoplayTest, FromTheThirdLevelOnSomeCradlesMustWaitForOthers) {
    LevelManager* levels = Launch();
    ASSERT_NE(levels, nullptr);
    int index = 0;
    for (auto& data : levels->Levels) {
        ++index;
        // Each level's prefab is placed in the scene without being played, so the cradles are
        // measured as they stand before the first swipe.
        engine::GameObject* root = engine::Instantiate(*data->levelPrefab);
        int clear = 0, blocked = 0;
        for (Nestwork::Cradle* c : root->GetComponentsInChildren<Nestwork::Cradle>()) {
            // A cradle counts as clear if either direction along its track, 1 or -1, has a way
            // out; it is blocked only when both fail. Three cradles of which one can leave give
            // clear 1 and blocked 2.
            const bool way = YardPlanner::ClearDistance(*c, 1) || YardPlanner::ClearDistance(*c, -1);
            (way ? clear : blocked) += 1;
        }
        EXPECT_GE(clear, 1) << data->levelName << ": some cradle can go first";
        // index was raised at the top of the loop, so 3 is the third level, Levels[2]. The first
        // two may have no blocked cradle.
        if (index >= 3) {
            EXPECT_GE(blocked, 1) << data->levelName << ": the order of swipes should matter";
        }
        // No frame is stepped in this loop, so the level is destroyed at once; otherwise it would
        // still stand in the scene while the next one is measured.
        engine::DestroyImmediate(root);
    }
}

// The second level with four more rocks, above and below the two cradles that slide along z:
// every cradle is shut in.
TEST_F(AutoplayTest, AYardWithNoWayOutIsReportedAsLost) {
    LevelManager* levels = Launch();
    ASSERT_NE(levels, nullptr);
    auto& db = E().GetSystem<engine::AssetDatabase>();
    engine::Template* second = levels->Levels.at(1)->levelPrefab.Get();
    engine::Template* rock = db.Load<engine::Template>("templates/gameplay/rock.template.json");
    ASSERT_TRUE(second && rock);
    engine::detail::CloneMap map;
    // The rocks are added to a clone kept in the database's template scene, so the second level's
    // own template stays as it was loaded.
    engine::GameObject* root = engine::detail::CloneStaged(*second->Root(), db.TemplateScene(), nullptr, map);
    engine::GameObject* yard = root->transform()->Find("Yard")->gameObject();
    // Two rocks share each x, -2 and 2, and close that lane at z 3 and z -1. The positions are
    // local to Yard, the parent given to Instantiate.
    for (glm::vec3 at : {glm::vec3(-2, 0, 3), glm::vec3(-2, 0, -1), glm::vec3(2, 0, 3), glm::vec3(2, 0, -1)})
        engine::Instantiate(*rock, yard)->transform()->SetLocalPosition(at);
    auto shut = std::make_unique<engine::Template>();
    shut->SetPrototype(root, true);
    auto data = std::make_unique<LevelData>();
    data->levelName = "shut_in";
    // The prototype has to be set before this move, which leaves shut empty. From here on the
    // template is reached through the pointer Add returns, and the same goes for data below.
    data->levelPrefab = static_cast<engine::Template*>(db.Add("test/shut_in.template.json", std::move(shut)));
    levels->Levels = {static_cast<LevelData*>(db.Add("test/shut_in.asset.json", std::move(data)))};

    AutoplayOptions options;
    // Two levels are asked for so that a single report can only mean the run stopped at the loss,
    // not that it had played its number.
    options.levels = 2;
    Autoplayer player(E(), options);
    const std::vector<LevelReport> reports = player.Run();
    ASSERT_EQ(reports.size(), 1u) << "the run stops at the lost level";
    EXPECT_FALSE(reports[0].won);
    EXPECT_NE(reports[0].failure.find("no cradle can reach the vehicle"), std::string::npos)
        << reports[0].failure;
    // rfind with position 0 tests only the start of the text, so this is a prefix check.
    EXPECT_EQ(Autoplayer::FormatReport(reports[0]).rfind("level 1 lost: ", 0), 0u);
    EXPECT_GT(reports[0].stumbles, 0) << "it tried the cradles before giving up";
    // The total is the number of levels asked for, not the number played.
    EXPECT_EQ(Autoplayer::FormatSummary(reports, 2), "summary: won 0 of 2 levels");
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "no cradle can reach the vehicle"));
}

// A copy of the game's assets with one model damaged, placed as a template (the truck) or shown by
// a ModelInstance (the sofa of level 1): that object stays empty with one error naming the file,
// and the level loads and is won.
TEST_F(AutoplayTest, ALevelWithOneRefusedModelLoadsAndIsWon) {
    namespace fs = std::filesystem;
    for (const char* model : {"models/truck.gltf", "models/sofa.gltf"}) {
        SCOPED_TRACE(model);
        // Each model gets a fresh engine, and db is fetched after the start because it belongs to
        // that engine.
        StartEngine();
        auto& db = E().GetSystem<engine::AssetDatabase>();
        const fs::path copy = _dir / "assets";
        // Clears the previous pass's copy. Without this the truck would still be damaged in the
        // sofa's pass, and fs::copy would fail on files that already exist.
        fs::remove_all(copy);
        fs::copy(db.Root(), copy, fs::copy_options::recursive);
        // Valid JSON whose node points to mesh 9 while the file has no meshes at all. The
        // temporary stream closes at the end of the statement, so the file is complete before
        // anything loads it.
        std::ofstream(copy / model, std::ios::trunc) << "{\"asset\": {\"version\": \"2.0\"}, \"nodes\": [{\"mesh\": 9}]}";
        // Must come before Launch, so that the scene and its models are read from the damaged
        // copy.
        db.SetRoot(copy.string());
        ASSERT_NE(Launch(), nullptr);
        AutoplayOptions options;
        options.levels = 1;
        Autoplayer player(E(), options);
        const std::vector<LevelReport> reports = player.Run();
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_TRUE(reports[0].won) << Autoplayer::FormatReport(reports[0]);
        EXPECT_EQ(E().LogRecords().Count(engine::LogLevel::Error, model), 1) << "one error naming the file";
        EXPECT_TRUE(Logged(engine::LogLevel::Error, "mesh 9 does not exist"));
    }
}

TEST_F(AutoplayTest, ALevelNotWonWithinTheTimeLimitIsReportedAsLost) {
    ASSERT_NE(Launch(), nullptr);
    AutoplayOptions options;
    options.levelTimeLimit = 4.0f;
    Autoplayer player(E(), options);
    const std::vector<LevelReport> reports = player.Run();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_FALSE(reports[0].won);
    EXPECT_NE(reports[0].failure.find("not won within 4 s of game time"), std::string::npos)
        << reports[0].failure;
    // The extra tenth of a second leaves room for the step that crosses the 4 s limit.
    EXPECT_LE(player.GameSeconds(), 4.1);
}

TEST(AutoplayReportTest, LinesAsTheCommandPrintsThem) {
    LevelReport won{
        .number = 3, .won = true, .gameSeconds = 21.26f, .swipes = 5, .stumbles = 1, .failure = ""};
    // 21.26 is rounded to one decimal, giving 21.3.
    EXPECT_EQ(Autoplayer::FormatReport(won), "level 3 won in 21.3 s game time, 5 swipes, 1 stumbles");
    LevelReport lost{.number = 4, .won = false, .failure = "no cradle can reach the vehicle"};
    EXPECT_EQ(Autoplayer::FormatReport(lost), "level 4 lost: no cradle can reach the vehicle");
    // Two reports against a total of 6: only the won one is counted.
    EXPECT_EQ(Autoplayer::FormatSummary({won, lost}, 6), "summary: won 1 of 6 levels");
}

// The command as a person would run it.
TEST(AutoplayCommandTest, PlaysSixLevelsHeadlessAndExitsZeroWhenAllAreWon) {
    const std::filesystem::path app =
        std::filesystem::path(NESTWORK_TEST_BINARY_DIR) / ".." / "app" / "nestwork";
    if (!std::filesystem::exists(app)) GTEST_SKIP() << "build the nestwork target first";
    // The quotes keep a path with spaces in one piece, and stderr is dropped so that out holds
    // standard output alone.
    const std::string command = "'" + app.string() + "' --headless --autoplay --levels 6 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    // Reads until fread returns 0, appending just the n bytes received, so the output is drained
    // before pclose waits for the program.
    std::array<char, 512> buffer{};
    while (size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
    const int raw = ::pclose(pipe);
    // pclose returns a wait status, not the exit code; WEXITSTATUS has a meaning only after a
    // normal exit, hence the ASSERT first.
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 0) << out;
    for (int k = 1; k <= 6; ++k)
        EXPECT_NE(out.find("level " + std::to_string(k) + " won in "), std::string::npos) << out;
    EXPECT_NE(out.find("summary: won 6 of 6 levels\n"), std::string::npos) << out;
}

}  // namespace
}  // namespace nestwork_test
