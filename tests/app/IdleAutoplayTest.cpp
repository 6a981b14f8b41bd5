// The automatic player on the idle sample (scenes/idle.scene.json): it wins every yard through
// fingers on the joystick alone, with one report per area and per yard; a yard it cannot finish
// is reported lost with the reason (and the app exits 1); progress it paid is kept across a
// relaunch, and a yard finished before a relaunch is won at the next run start.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/autoplay/IdleAutoplayer.h"
#include "engine/assets/SceneFiles.h"
#include "samples/idle/IdleGameManager.h"
#include "samples/idle/YardLevel.h"
#include "support/AppRun.h"
#include "support/GameTestFixture.h"
#include "support/TempFolder.h"
#include "template/idle/DepositMoneyArea.h"
#include "template/idle/IdleLevelEndController.h"
#include "template/idle/MoneyStack.h"
#include "template/managers/GameController.h"
#include "template/managers/LevelManager.h"

namespace nestwork_test {
namespace {

using ActionIdleMovement::DepositMoneyArea;
using Nestwork::Autoplay::IdleAreaReport;
using Nestwork::Autoplay::IdleAutoplayer;
using Nestwork::Autoplay::IdleAutoplayOptions;
using Nestwork::Autoplay::IdleLevelReport;
using Samples::Idle::YardLevel;
using TamberTemplate::Managers::GameController;
using TamberTemplate::Managers::LevelManager;

constexpr float DT = 1.0f / 60.0f;

class IdleAutoplayTest : public GameTest {
protected:
    YardLevel* Launch() {
        std::string error;
        EXPECT_TRUE(engine::LoadStartScene(E(), "scenes/idle.scene.json", error)) << error;
        for (int i = 0; i < 120 && !Yard(); ++i) E().Step(DT);
        E().StepFrames(60, DT);  // the curtain opens and the level is announced
        return Yard();
    }
    YardLevel* Yard() {
        LevelManager* levels = LevelManager::Instance();
        return levels ? levels->ActiveLevelController<YardLevel>() : nullptr;
    }
    std::vector<DepositMoneyArea*> Areas() {
        std::vector<DepositMoneyArea*> out;
        YardLevel* yard = Yard();
        if (yard && yard->LevelEnd())
            for (auto& ref : yard->LevelEnd()->areas) out.push_back(ref.Get());
        return out;
    }
    std::vector<std::pair<int, int>> Progress() {
        std::vector<std::pair<int, int>> out;
        for (DepositMoneyArea* a : Areas()) out.emplace_back(a->CurrentLevel(), a->CurrentDepositedMoney());
        return out;
    }
    void StartRun() {
        GameController::Instance()->StartGame();
        E().Step(DT);
    }
};

TEST_F(IdleAutoplayTest, WinsEveryYardThroughTheJoystickAlone) {
    Launch();
    IdleAutoplayer player(E(), IdleAutoplayOptions{});
    std::vector<IdleAreaReport> areas;
    const std::vector<IdleLevelReport> yards =
        player.Run([&](const IdleAreaReport& a) { areas.push_back(a); });
    ASSERT_EQ(yards.size(), 2u);
    for (size_t i = 0; i < yards.size(); ++i) {
        SCOPED_TRACE(IdleAutoplayer::FormatLevel(yards[i]));
        EXPECT_TRUE(yards[i].won);
        EXPECT_EQ(yards[i].number, static_cast<int>(i) + 1);
        EXPECT_EQ(yards[i].areasComplete, 3);
        EXPECT_GE(yards[i].collected, yards[i].paid);
    }
    // Every piece paid is one the areas' prices asked for.
    EXPECT_EQ(yards[0].paid, 3 + 5 + 4 + 6 + 5 + 8);
    EXPECT_EQ(yards[1].paid, 6 + 10 + 6 + 10 + 8 + 12);
    ASSERT_EQ(areas.size(), 6u);
    EXPECT_EQ(IdleAutoplayer::FormatArea(areas[0]).rfind("yard 1 area Fence complete: 3 stages at ", 0), 0u)
        << IdleAutoplayer::FormatArea(areas[0]);
    EXPECT_EQ(areas[5].level, 2);
    EXPECT_EQ(IdleAutoplayer::FormatSummary(yards, 2), "summary: won 2 of 2 yards, 6 of 6 areas complete");
    EXPECT_EQ(GameController::Instance()->Level(), 1) << "the second yard's win panel was not passed";
}

TEST_F(IdleAutoplayTest, AYardThatCannotBeFinishedIsReportedLostWithTheReason) {
    YardLevel* yard = Launch();
    ASSERT_NE(yard, nullptr);
    yard->yardMax.y = 2.0f;  // the player can no longer walk up to the areas
    IdleAutoplayOptions options;
    options.levels = 1;
    IdleAutoplayer player(E(), options);
    const std::vector<IdleLevelReport> yards = player.Run();
    ASSERT_EQ(yards.size(), 1u);
    EXPECT_FALSE(yards[0].won);
    EXPECT_NE(yards[0].failure.find("gets no closer"), std::string::npos) << yards[0].failure;
    EXPECT_EQ(IdleAutoplayer::FormatLevel(yards[0]).rfind("yard 1 lost: ", 0), 0u);
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "Autoplay: "));
}

TEST_F(IdleAutoplayTest, PaidMoneyIsKeptAcrossALaunchAndTheCarriedMoneyIsNot) {
    Launch();
    IdleAutoplayOptions options;
    options.levels = 1;
    options.levelTimeLimit = 14.0f;  // stops the player part of the way
    IdleAutoplayer player(E(), options);
    const auto reports = player.Run();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_FALSE(reports[0].won);
    EXPECT_NE(reports[0].failure.find("not won within 14 s"), std::string::npos) << reports[0].failure;
    const std::vector<std::pair<int, int>> before = Progress();
    int paid = 0;
    for (auto [stage, money] : before) paid += stage + money;
    ASSERT_GT(paid, 0) << "the player paid something in 14 s";

    StartEngine();  // the app is closed and started again
    Launch();
    EXPECT_EQ(Progress(), before);
    EXPECT_EQ(Samples::Idle::IdleGameManager::Instance()->LevelMoney(), 0);
    EXPECT_EQ(ActionIdleMovement::MoneyStack::Instance()->NumberOfMoney(), 0);
}

TEST_F(IdleAutoplayTest, AYardFinishedInAnEarlierLaunchIsWonAtTheNextRunStart) {
    Launch();
    IdleAutoplayOptions options;
    options.levels = 1;  // the first yard, left on its win panel
    IdleAutoplayer player(E(), options);
    ASSERT_TRUE(player.Run().at(0).won);
    ASSERT_EQ(GameController::Instance()->Level(), 0);
    // The win is saved: a launch now opens the next yard.
    StartEngine();
    Launch();
    EXPECT_EQ(GameController::Instance()->Level(), 1);

    // The app closed after the last payment but before the win (within the yard's win delay):
    // the yard is complete and not won.
    GameController::Instance()->SetLevel(0);
    StartEngine();
    YardLevel* yard = Launch();
    ASSERT_NE(yard, nullptr);
    EXPECT_TRUE(yard->IsComplete());
    int wins = 0;
    GameController::Instance()->OnGameWin.Add([&] { ++wins; });
    StartRun();
    E().StepFrames(static_cast<int>(yard->winDelay / DT) + 5, DT);
    EXPECT_EQ(wins, 1);
    for (DepositMoneyArea* a : Areas()) EXPECT_TRUE(a->IsMaxLevel()) << a->SaveId;
}

// The app itself: `nestwork --headless --autoplay --scene idle` plays every yard, prints a line per
// area and yard and the summary, and exits 0; --help names the sample.
TEST(IdleAutoplayAppTest, TheAppPlaysTheIdleSampleToTheEnd) {
    if (!std::filesystem::exists(AppPath())) GTEST_SKIP() << "build the nestwork target first";
    TempFolder dir("idle_app");
    const AppRun run = RunApp("--headless --autoplay --scene idle --data-dir '" + dir.String() + "'");
    EXPECT_EQ(run.status, 0) << run.output;
    for (const char* line :
         {"yard 1 area Fence complete: 3 stages at", "yard 1 won in", "yard 2 area Greenhouse complete",
          "yard 2 won in", "summary: won 2 of 2 yards, 6 of 6 areas complete"})
        EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;

    // A second run on the same folder starts after the last yard won (the third yard, one of the
    // two again), not on the won yard a second time.
    const AppRun again =
        RunApp("--headless --autoplay --scene idle --levels 1 --data-dir '" + dir.String() + "'");
    EXPECT_EQ(again.status, 0) << again.output;
    EXPECT_NE(again.output.find("yard 3 won in"), std::string::npos) << again.output;
    EXPECT_EQ(again.output.find("already at the start"), std::string::npos) << again.output;

    const AppRun help = RunApp("--help");
    EXPECT_NE(help.output.find("idle"), std::string::npos) << help.output;
}

}  // namespace
}  // namespace nestwork_test
