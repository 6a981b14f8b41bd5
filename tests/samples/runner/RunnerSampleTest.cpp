// The runner sample: a crowd through operator gates (the counts a player gets), hazards that
// knock followers off, the finish line's pay-out and win, a lost crowd losing the run, the
// formation's shape, and the sample's files.
#include <fstream>
#include <string>

#include "engine/assets/LoadError.h"
#include "engine/assets/SceneFiles.h"
#include "engine/core/Transform.h"
#include "engine/ui/WorldText.h"
#include "samples/runner/Collectible.h"
#include "engine/physics/Collider.h"
#include "samples/runner/Crowd.h"
#include "samples/runner/CrowdPost.h"
#include "samples/runner/FinishLine.h"
#include "samples/runner/Follower.h"
#include "samples/runner/RunnerGame.h"
#include "samples/runner/RunnerLevel.h"
#include "support/GameTestFixture.h"
#include "support/TempFolder.h"
#include "template/controllers/SimpleRunnerController.h"
#include "template/managers/GameController.h"
#include "template/managers/LevelManager.h"

namespace nestwork_test {
namespace {

using Samples::Runner::Crowd;
using Samples::Runner::RunnerLevel;
using TamberTemplate::Managers::GameController;
// Writes short tracks as scene files, made of the sample's own templates, loads them and steps the
// run frame by frame until the runner has reached a given z or the run is over. A test first loads
// its track, which sets the level and game that the helpers use, and may move the runner or listen
// for the win or loss before it lets the run go. The crowd's count is the main thing looked at,
// since gates, hazards and the finish line all show their effect in it. One test checks the
// formation's arithmetic without an engine, and the last plays no run but loads the tracks of the
// real scene.
constexpr float DT = 1.0f / 60.0f;

class RunnerSampleTest : public GameTest {
protected:
    // A short track built from the sample's own templates: the runner at z = 0 with `followers`,
    // then `rows` (objects as the track files write them), and the finish line at z = `finish`.
    void LoadTrack(int followers, const std::string& rows, float finish = 60.0f) {
        // References go by id, so the order of the children does not carry the links between
        // runner, crowd and finish. autoStart is off so that a test can prepare things before the
        // run begins, and the short winDelay keeps the wait for the win at half a second.
        const std::string text = R"({"objects": [
          {"name": "GameController", "components": [{"type": "GameController", "fields": {"autoStart": false}}, {"type": "TouchInput"}]},
          {"name": "RunnerGame", "components": [{"type": "RunnerGame"}]},
          {"name": "Track", "components": [{"type": "RunnerLevel", "fields": {
              "runner": {"ref": "runner", "component": "SimpleRunnerController"}, "crowd": {"ref": "crowd", "component": "Crowd"},
              "finish": {"ref": "finish", "component": "FinishLine"}, "winDelay": 0.5}}],
           "children": [
             {"id": "runner", "template": "samples/runner/runner.template.json"},
             {"id": "crowd", "name": "Crowd", "components": [{"type": "Crowd", "fields": {
                 "leader": {"ref": "runner"}, "followerPrefab": "samples/runner/follower.template.json", "startCount": )" +
                                 std::to_string(followers) + R"(,
                 "countLabel": {"ref": "runner", "path": "CountLabel", "component": "TextController"}}}]},
             {"id": "finish", "template": "samples/runner/finish.template.json", "transform": {"position": [0, 0, )" +
                                 std::to_string(finish) + "]}}" + (rows.empty() ? "" : ",\n" + rows) + "]}]}";
        const auto file = _folder / "track.scene.json";
        // The unnamed stream closes at the end of this statement, so the text is completely on
        // disk before the scene is loaded from it.
        std::ofstream(file) << text;
        engine::LoadError error;
        ASSERT_TRUE(engine::LoadSceneFile(E().ActiveScene(), file.string(), &error)) << error.ToString();
        // One frame lets the loaded components start up before the level and the game controller
        // are looked up.
        E().Step(DT);
        _level = E().FindObjectOfType<RunnerLevel>();
        _game = GameController::Instance();
        ASSERT_NE(_level, nullptr);
        ASSERT_NE(_game, nullptr);
    }
    static std::string Gate(const char* operation, int value, float z, float x = 0.0f, float width = 2.2f) {
        // The width goes in as the x scale of the template, and the numbers are written with six
        // decimals, 12 as 12.000000, which JSON reads as the same value.
        return R"({"template": "samples/runner/gate.template.json", "transform": {"position": [)" +
               std::to_string(x) + ", 0, " + std::to_string(z) + "], \"scale\": [" + std::to_string(width) +
               R"(, 1, 1]}, "overrides": [{"component": "OperatorGate", "fields": {"operator": ")" +
               operation + R"(", "value": )" + std::to_string(value) + "}}]}";
    }
    // Needs a loaded track, as do the other helpers that go through _level.
    Crowd& TheCrowd() { return *_level->crowd; }
    float RunnerZ() { return _level->runner->transform()->Position().z; }
    // Starts the run and steps until the runner is at z (or the run ended).
    void RunTo(float z) {
        // Starts the game just when it is not running yet, so a second call carries on with the
        // same run from where the runner is.
        if (!_game->IsGameStarted() && !_level->IsFinished()) _game->StartGame();
        while (RunnerZ() < z && _game->IsGameStarted() && !_level->IsFinished()) E().Step(DT);
    }
    std::string Label() {
        return _level->runner->transform()
            ->Find("CountLabel")
            ->GetComponent<engine::ui::WorldText>()
            ->GetText();
    }
    TempFolder _folder{"runner_sample"};
    // Both pointers lead into the loaded scene. After the engine has been started again they are
    // stale until LoadTrack sets them anew.
    RunnerLevel* _level = nullptr;
    GameController* _game = nullptr;
};

TEST_F(RunnerSampleTest, TheCrowdComesOutOfEachGateWithTheCountItsSignSays) {
    struct Case {
        const char* operation;
        int value;
        int followers;
        int expected;
    };
    // The cases cover the edges: 5 divided by 2 leaves 2, as the remainder is dropped; times 1
    // changes nothing; and 2 minus 2 leaves nobody, which ends the run.
    for (const Case& c :
         {Case{"Multiply", 3, 4, 12}, Case{"Multiply", 1, 6, 6}, Case{"Division", 2, 5, 2},
          Case{"Division", 3, 9, 3}, Case{"Subtraction", 5, 8, 3}, Case{"Subtraction", 2, 2, 0}}) {
        // Each case gets a new engine, so no crowd, track or game state is carried over from the
        // one before.
        StartEngine();
        LoadTrack(c.followers, Gate(c.operation, c.value, 12.0f));
        // Makes sure the crowd has its full start count before the gate, or the result after it
        // would say nothing about the gate.
        ASSERT_EQ(TheCrowd().Count(), c.followers);
        RunTo(30.0f);  // through the gate, and time for every copy
        EXPECT_EQ(TheCrowd().Count(), c.expected) << c.operation << " " << c.value << " of " << c.followers;
        // The label is compared only while someone is left to be counted.
        if (c.expected > 0) {
            EXPECT_EQ(Label(), std::to_string(c.expected));
        }
    }
}

TEST_F(RunnerSampleTest, TheCrowdPartsAroundThePostsOfAGateRowAndNeverRunsThroughOne) {
    // A row as the tracks lay it out: two gates side by side and a divider post between them; the
    // runner heads straight at the divider with a crowd wider than the post.
    const std::string divider = R"({"name": "Divider", "transform": {"position": [0, 1.4, 12], "scale": [0.2, 2.8, 0.2]},
        "components": [{"type": "BoxCollider", "fields": {"isTrigger": true}}, {"type": "CrowdPost"}]})";
    // Both gates multiply by 1, so the count stays at 40 whichever side a follower takes, and a
    // lower number can only mean a lost one.
    LoadTrack(40, Gate("Multiply", 1, 12.0f, -2.4f, 1.0f) + ",\n" + Gate("Multiply", 1, 12.0f, 2.4f, 1.0f) + ",\n" + divider);
    struct Post {
        std::string name;
        glm::vec3 center, half;
    };
    std::vector<Post> posts;
    for (auto* post : E().FindObjectsOfType<Samples::Runner::CrowdPost>()) {
        const auto* c = post->GetComponent<engine::Collider>();
        ASSERT_NE(c, nullptr);
        // Read from the colliders in the loaded scene, in world space, so the scale given to each
        // gate is already in the numbers.
        posts.push_back({post->gameObject()->Name(), c->WorldCenter(), c->ComputeWorldShape().halfExtents});
    }
    // One divider and two posts for each of two gates make five. A missing one would leave a gap
    // that the checks below do not see.
    ASSERT_EQ(posts.size(), 5u) << "the divider and the two side posts of each gate";
    const float r = TheCrowd().followerRadius, leader = TheCrowd().leaderRadius;
    // Standing in a post: the body (a circle on the ground) reaches into its box, beyond rounding.
    auto inPost = [&](const glm::vec3& p, float radius) -> const Post* {
        // The box is widened by the body's radius and made 0.02 smaller against rounding. With a
        // half width of 0.1 and a radius of 0.3, a centre nearer than 0.38 counts as inside,
        // provided it is also near enough along z.
        for (const Post& post : posts)
            if (std::abs(p.x - post.center.x) < post.half.x + radius - 0.02f &&
                std::abs(p.z - post.center.z) < post.half.z + radius - 0.02f)
                return &post;
        return nullptr;
    };
    _game->StartGame();
    int frames = 0, near = 0;
    // The limit of 600 frames, ten seconds, ends the loop if the runner gets stuck at the divider.
    while (RunnerZ() < 20.0f && _game->IsGameStarted() && ++frames < 600) {
        E().Step(DT);
        const glm::vec3 lead = _level->runner->transform()->Position();
        const Post* hit = inPost(lead, leader);
        // Checked after each frame, since a body could pass through a post and look fine at the
        // end. The message reads hit->name only on failure, when hit is not null.
        ASSERT_EQ(hit, nullptr) << "the runner stands in " << hit->name << " at x " << lead.x << ", z " << lead.z;
        for (auto* f : E().FindObjectsOfType<Samples::Runner::Follower>()) {
            const glm::vec3 p = f->transform()->Position();
            // Counts followers close to the divider, once for each frame. It shows that the crowd
            // really came near it, since a crowd that swung far out would pass the other checks
            // without testing them.
            near += std::abs(p.z - 12.0f) < 0.5f && std::abs(p.x) < 1.0f;
            hit = inPost(p, r);
            ASSERT_EQ(hit, nullptr) << "a follower stands in " << hit->name << " at x " << p.x << ", z " << p.z;
        }
    }
    EXPECT_GT(near, 0) << "the crowd went by the divider";
    EXPECT_EQ(TheCrowd().Count(), 40) << "every follower went through one gate or the other (x 1), none was lost";
}

TEST_F(RunnerSampleTest, ALostCrowdLosesTheRunAndStopsTheRunner) {
    // Taking 5 from 3 asks for more than there are, which must end as a lost crowd and not as a
    // negative count.
    LoadTrack(3, Gate("Subtraction", 5, 10.0f));
    int losses = 0;
    // Counts the calls, so that a loss reported twice is noticed as well as one not reported.
    _game->OnGameLost.Add([&] { ++losses; });
    RunTo(40.0f);
    EXPECT_TRUE(TheCrowd().IsLost());
    EXPECT_EQ(losses, 1);
    EXPECT_FALSE(_game->IsGameStarted());
    EXPECT_TRUE(_level->runner->IsPaused());
    // The gate is at z 10 and the run was asked to go to 40, so the runner has to stop soon after
    // the crowd is gone.
    EXPECT_LT(RunnerZ(), 15.0f);
}

TEST_F(RunnerSampleTest, AHazardKnocksOffTheFollowersThatRunIntoIt) {
    // A still block on the left of the track; the crowd runs down the right side, then the left.
    const std::string block = R"({"template": "samples/runner/sweeper.template.json", "name": "Block",
        "transform": {"position": [-3, 0, 10]}, "overrides": [{"component": "DynamicObstacle", "fields": {"movementSpeed": 0}}]})";
    LoadTrack(10, block + ",\n" + R"({"template": "samples/runner/sweeper.template.json", "name": "Block2",
        "transform": {"position": [0, 0, 30]}, "overrides": [{"component": "DynamicObstacle", "fields": {"movementSpeed": 0}}]})");
    // Moved before the start, so that the crowd passes the first block, at x -3, on the far side.
    _level->runner->transform()->SetPosition({3, 0, 0});
    RunTo(20.0f);
    EXPECT_EQ(TheCrowd().Count(), 10) << "the right side is clear";
    EXPECT_EQ(TheCrowd().KnockedOff(), 0);
    // Puts the runner in the middle, behind the first block and 9 units before the second, so the
    // crowd has some way to close up before it gets there.
    _level->runner->transform()->SetPosition({0, 0, 21});
    RunTo(36.0f);
    const int left = TheCrowd().Count();
    EXPECT_LT(left, 10) << "a block in the middle of the crowd's way";
    // Whoever is missing must have been counted as knocked off: with 7 left it has to be 3.
    // Otherwise followers went missing in some other way.
    EXPECT_EQ(TheCrowd().KnockedOff(), 10 - left);
    E().StepFrames(90, DT);  // knocked followers fly off and vanish
    int objects = 0;
    // An object marked for destruction can still be found by its tag, so it is left out. The rest
    // must match the crowd's own count, with no follower left over in the scene.
    for (engine::GameObject* f : E().FindObjectsWithTag("Follower")) objects += f->IsPendingDestroy() ? 0 : 1;
    EXPECT_EQ(objects, TheCrowd().Count());
}

TEST_F(RunnerSampleTest, TheFinishLineTurnsTheCrowdIntoMoneyAndWins) {
    // The first coin lies on the runner's line and the second 3 units to the side, out of reach.
    // The pay-out below must therefore hold one coin, not two.
    LoadTrack(7, R"({"template": "samples/runner/coin.template.json", "transform": {"position": [0, 0.6, 8]}},
                    {"template": "samples/runner/coin.template.json", "transform": {"position": [3, 0.6, 8]}})",
              20.0f);
    int wins = 0;
    _game->OnGameWin.Add([&] { ++wins; });
    const int before = _game->Money();
    RunTo(25.0f);
    ASSERT_TRUE(_level->IsFinished());
    // The pay-out for the crowd is kept apart from the coins: 7 followers give 14, and the level's
    // money of 15 adds the one coin.
    EXPECT_EQ(_level->CrowdMoney(), 7 * 2) << "two a follower";
    EXPECT_EQ(Samples::Runner::RunnerGame::Instance()->LevelMoney(), 14 + 1) << "and the coin on the way";
    EXPECT_TRUE(_level->runner->IsPaused());
    EXPECT_EQ(wins, 0) << "the win comes after a moment";
    // The win waits 0.5 s, which is 30 frames; ten more leave room for rounding.
    E().StepFrames(40, DT);
    EXPECT_EQ(wins, 1);
    // The level's 15 reach the player's total with the win, and just once.
    EXPECT_EQ(_game->Money(), before + 15);
    EXPECT_EQ(_game->Level(), 0) << "the next level is the win panel's business";
}

TEST(CrowdFormation, SpotsSurroundTheLeaderMostlyBehindItAndStayOnTheTrack) {
    // From a lone follower up to a thousand, because the limit on the width matters more the
    // larger the crowd is.
    for (int n : {1, 10, 100, 1000}) {
        float behind = 0.0f;
        for (int i = 0; i < n; ++i) {
            // The spots are offsets from the leader: x is sideways and has to stay within the last
            // argument, and a negative y is behind.
            const glm::vec2 o = Crowd::SpotOffset(i, n, 0.42f, 4.4f);
            EXPECT_LE(std::abs(o.x), 4.4f + 1e-4f) << n;
            EXPECT_GT(glm::length(o), 0.05f) << "spot " << i << " of " << n << " is not the leader's own";
            behind += o.y < 0.0f ? 1.0f : 0.0f;
        }
        // A single spot is either behind or not, so a share of 60 percent cannot be asked of it;
        // the larger crowds must reach it.
        EXPECT_GE(behind / n, n == 1 ? 0.0f : 0.6f) << n;
    }
    // Neighbouring spots keep apart.
    float nearest = 1e9f;
    // Compares all 19900 pairs of 200 spots and not just those with neighbouring numbers, since
    // spots far apart in the order can still lie side by side.
    for (int i = 0; i < 200; ++i)
        for (int j = i + 1; j < 200; ++j)
            nearest = std::min(nearest, glm::distance(Crowd::SpotOffset(i, 200, 0.42f, 10.0f),
                                                      Crowd::SpotOffset(j, 200, 0.42f, 10.0f)));
    EXPECT_GT(nearest, 0.2f);
}

TEST_F(RunnerSampleTest, BadTracksAreReportedNotCrashed) {
    const std::string text = R"({"objects": [
      {"name": "Track", "components": [{"type": "RunnerLevel"}],
       "children": [{"name": "Crowd", "components": [{"type": "Crowd", "fields": {"startCount": 5}}]}]}]})";
    const auto file = _folder / "bad.scene.json";
    std::ofstream(file) << text;
    // The loading itself has to succeed: the file is valid JSON with known components, and what it
    // lacks is reported by the components once they run.
    ASSERT_TRUE(engine::LoadSceneFile(E().ActiveScene(), file.string()));
    // The messages come while frames are stepped, so the log is read after a few of them.
    E().StepFrames(10, DT);
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "followerPrefab is not set"));
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "runner, crowd and finish must all be set"));
}

TEST_F(RunnerSampleTest, TheRunnerSceneLoadsEveryTrackWithoutAnError) {
    std::string error;
    ASSERT_TRUE(engine::LoadStartScene(E(), "scenes/runner.scene.json", error)) << error;
    auto* levels = TamberTemplate::Managers::LevelManager::Instance();
    ASSERT_NE(levels, nullptr);
    // Keeps the loop below from passing on an empty or shortened list of tracks.
    ASSERT_GE(levels->Levels.size(), 3u);
    for (int i = 0; i < static_cast<int>(levels->Levels.size()); ++i) {
        levels->LoadLevel(i);
        // 80 frames give the change of track time to finish and the new crowd time to appear
        // before they are looked at.
        E().StepFrames(80, DT);
        RunnerLevel* level = levels->ActiveLevelController<RunnerLevel>();
        ASSERT_NE(level, nullptr) << "track " << i + 1;
        EXPECT_TRUE(level->runner && level->crowd && level->finish) << "track " << i + 1;
        EXPECT_GT(level->crowd->Count(), 0);
    }
    // The levels are ordered, so this refuses errors and anything graver but lets warnings
    // through. It goes over the whole log at the end, covering the start of the scene and each
    // track, and prints the text of a failing record.
    for (const auto& r : E().LogRecords().Records()) EXPECT_LT(r.level, engine::LogLevel::Error) << r.text;
}

}  // namespace
}  // namespace nestwork_test
