// The automatic player's runner mode on the real runner scene: it finishes every track through a
// finger alone, with the crowd grown by the gates it picks; its gate choice for a row; and a
// track it cannot finish is reported as lost.
#include "app/autoplay/RunnerAutoplayer.h"
#include "engine/assets/SceneFiles.h"
#include "samples/runner/Crowd.h"
#include "samples/runner/Follower.h"
#include "samples/runner/RunnerLevel.h"
#include "support/GameTestFixture.h"
#include "template/helper/OperatorGate.h"
#include "template/managers/GameController.h"
#include "template/managers/LevelManager.h"

namespace nestwork_test {
namespace {

using Nestwork::Autoplay::AutoplayOptions;
using Nestwork::Autoplay::RunnerAutoplayer;
using Nestwork::Autoplay::TrackReport;
using Ops = TamberTemplate::Helper::OperatorGate::Operations;

class RunnerAutoplayTest : public GameTest {
protected:
    void Launch() {
        std::string error;
        ASSERT_TRUE(engine::LoadStartScene(E(), "scenes/runner.scene.json", error)) << error;
    }
};

TEST_F(RunnerAutoplayTest, FinishesEveryTrackThroughAFingerAlone) {
    Launch();
    RunnerAutoplayer player(E(), AutoplayOptions{.levels = 0});
    const std::vector<TrackReport> reports = player.Run();
    ASSERT_EQ(player.Tracks(), 3);
    ASSERT_EQ(reports.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const TrackReport& r = reports[i];
        SCOPED_TRACE(RunnerAutoplayer::FormatReport(r));
        EXPECT_TRUE(r.won);
        EXPECT_EQ(r.number, i + 1);
        // The gates it chose grew the crowd well beyond its start.
        EXPECT_GE(r.finishFollowers, 5 * r.startFollowers);
        EXPECT_GE(r.money, 2 * r.finishFollowers) << "two a follower, and the coins";
    }
    EXPECT_EQ(RunnerAutoplayer::FormatSummary(reports, 3), "summary: won 3 of 3 tracks");
    EXPECT_EQ(TamberTemplate::Managers::GameController::Instance()->Level(), 2);
}

TEST_F(RunnerAutoplayTest, AGateRowIsChosenForWhatComesOutOfIt) {
    using Choice = RunnerAutoplayer::GateChoice;
    const Choice timesThree{-4.6f, -0.2f, static_cast<int>(Ops::Multiply), 3};
    const Choice minusFive{0.2f, 4.6f, static_cast<int>(Ops::Subtraction), 5};
    const Choice halve{0.0f, 4.6f, static_cast<int>(Ops::Division), 2};
    const Choice minusTen{-4.6f, 0.0f, static_cast<int>(Ops::Subtraction), 10};
    // A narrow crowd goes wholly through the better gate.
    EXPECT_LT(RunnerAutoplayer::BestGatePlace({timesThree, minusFive}, 10, 1.0f, 4.6f, 2.0f), -1.0f);
    // 18 - 10 = 8 against 18 / 2 = 9: the division.
    EXPECT_GT(RunnerAutoplayer::BestGatePlace({minusTen, halve}, 18, 1.0f, 4.6f, -2.0f), 0.9f);
    // 30 - 10 = 20 against 15: the subtraction.
    EXPECT_LT(RunnerAutoplayer::BestGatePlace({minusTen, halve}, 30, 1.0f, 4.6f, 2.0f), -0.9f);
    struct Case {
        int operation, value, count, expected;
    };
    for (const Case& c :
         {Case{1, 3, 4, 12}, Case{2, 2, 5, 2}, Case{0, 5, 3, 0}, Case{0, 5, 8, 3}, Case{2, 0, 4, 4}})
        EXPECT_EQ(RunnerAutoplayer::Outcome(c.operation, c.value, c.count), c.expected);
}

TEST_F(RunnerAutoplayTest, ATrackThatCannotBeFinishedIsReportedAsLost) {
    Launch();
    // The first track's crowd is gone before the run starts.
    auto* levels = TamberTemplate::Managers::LevelManager::Instance();
    ASSERT_NE(levels, nullptr);
    Samples::Runner::RunnerLevel* level = nullptr;
    for (int i = 0; i < 300 && !level; ++i) {
        E().Step(1.0f / 60.0f);
        level = levels->ActiveLevelController<Samples::Runner::RunnerLevel>();
    }
    ASSERT_NE(level, nullptr);
    level->crowd->startCount = 0;
    for (auto* f : level->crowd->GetComponentsInChildren<Samples::Runner::Follower>())
        engine::DestroyImmediate(f->gameObject());
    RunnerAutoplayer player(E(), AutoplayOptions{.levels = 1, .levelTimeLimit = 60.0f});
    const std::vector<TrackReport> reports = player.Run();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_FALSE(reports[0].won);
    EXPECT_NE(reports[0].failure.find("lost"), std::string::npos) << reports[0].failure;
    EXPECT_EQ(RunnerAutoplayer::FormatSummary(reports, 1), "summary: won 0 of 1 tracks");
}

}  // namespace
}  // namespace nestwork_test
