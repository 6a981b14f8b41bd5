// GameManager, House and UINodeHolder called directly: phase changes, the roof, the bar.
#include "TestLevel.h"
#include "engine/render/DirectionalLight.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "game/gameplay/ArgumentOutOfRangeError.h"

using namespace Nestwork;

namespace gameplay_test {
namespace {

class PhaseManager : public GameplayTest {
protected:
    // The roof is looked up by name on each call, so the answer concerns the level that is loaded
    // now. The tween system is asked by transform, because that is the object the roof tween
    // moves.
    bool RoofTweening() { return E().GetSystem<engine::TweenSystem>().IsTweening(Find("Roof")->transform()); }
};

// The value 7 comes from a cast, so the compiler cannot reject it and SetState has to. The checks
// after the catch show that the throw comes before the state, the camera view or the analytics are
// touched.
TEST_F(PhaseManager, UnknownStateThrowsAndChangesNothing) {
    Build();
    try {
        manager->SetState(static_cast<GameState>(7));
        FAIL() << "expected ArgumentOutOfRangeError";
    } catch (const ArgumentOutOfRangeError& error) {
        EXPECT_EQ(error.ParamName(), "state");
        EXPECT_NE(std::string(error.what()).find("Unknown game state"), std::string::npos);
    }
    EXPECT_EQ(manager->State(), GameState::Vehicle);
    EXPECT_EQ(cameras->CurrentStatus(), VEHICLE_VIEW);
    EXPECT_EQ(CountReports("custom VEHICLE_TO_HOUSE 1"), 0);
}

TEST_F(PhaseManager, RoofTweensOnlyWhenItsStateChanges) {
    Build();
    manager->SetState(GameState::Vehicle);
    EXPECT_FALSE(RoofTweening()) << "already closed";
    manager->SetState(GameState::House);
    EXPECT_TRUE(RoofTweening());
    Step(10);
    // Entering House again while the roof is still moving must leave the running tween alone, yet
    // rebuild the bar and send the report again. Hence two reports from one roof movement.
    manager->SetState(GameState::House);
    // A frame has to pass before counting, since cleared nodes stay until the end of the frame.
    Step();
    EXPECT_EQ(bar->NodeCount(), 2) << "the bar is rebuilt, the old nodes are gone";
    StepSeconds(1.0f);
    EXPECT_FALSE(RoofTweening()) << "no second tween: the first one ended on time";
    EXPECT_FALSE(Find("Roof")->ActiveSelf());
    EXPECT_EQ(CountReports("custom VEHICLE_TO_HOUSE 1"), 2) << "reported at every entry";
}

TEST_F(PhaseManager, ClosingWhileOpeningBringsTheRoofBackVisible) {
    Build();
    engine::GameObject* roof = Find("Roof");
    const glm::vec3 rest = roof->transform()->LocalPosition();
    manager->SetState(GameState::House);
    // Half a second leaves the roof partway up. Closing must then aim for the position it had
    // before opening, not for one measured in mid-move, which is why rest is read first.
    StepSeconds(0.5f);
    manager->SetState(GameState::Vehicle);
    StepSeconds(1.5f);
    EXPECT_TRUE(roof->ActiveSelf());
    EXPECT_NEAR(glm::distance(roof->transform()->LocalPosition(), rest), 0.0f, 1e-4f);
    EXPECT_EQ(manager->directionalLight->shadows, engine::LightShadows::Soft) << "back to the editor's mode";
    EXPECT_EQ(bar->NodeCount(), 0);
}

TEST_F(PhaseManager, NewRunStartsInTheVehiclePhaseWithTheHouseIncomplete) {
    Build({.cradles = {{{-3, 0, -10}}}});
    PlayVehiclePhase();
    Unbox(0);
    Drag(ProductFrom(0), RoomCentre(Kitchen));
    ASSERT_TRUE(manager->IsHouseCompleteOnce());
    game->WinGame();
    game->ReloadLevel();  // the level is loaded again and a new run starts with it
    ASSERT_TRUE(StepUntil([&] { return game->IsGameStarted(); }, 10));
    // The fixture's tracked cradles and boxes are filled by Build and still refer to the first
    // level here, so these checks ask the managers and HouseOf instead.
    EXPECT_EQ(manager->State(), GameState::Vehicle);
    EXPECT_FALSE(manager->IsHouseComplete());
    EXPECT_FALSE(manager->IsHouseCompleteOnce());
    EXPECT_FALSE(HouseOf()->IsRoofOpen());
    EXPECT_EQ(workers->BoxCount(), 1) << "recounted for the new level";
}

TEST_F(PhaseManager, LevelMoneyRaisesItsNewValue) {
    Build();
    std::vector<int> seen;
    manager->levelMoneyChanged.Add([&](int v) { seen.push_back(v); });
    // Money starts at 0, so the calls set 0 + 1 = 1 and then 1 - 3 = -2. The negative total is
    // passed on unclamped.
    manager->SetLevelMoney(manager->LevelMoney() + 1);
    manager->SetLevelMoney(manager->LevelMoney() - 3);
    EXPECT_EQ(seen, (std::vector<int>{1, -2}));
}

TEST_F(PhaseManager, ProgressIndexCompletesTheFirstNodes) {
    Build();
    struct Case {
        int capacity, index, complete;
        bool done;
    };
    // The index is that of the last completed node, so index 1 completes two nodes and -1 none.
    // Index 9 on four nodes is capped at 4, and an empty bar counts as done.
    for (const Case& c : {Case{4, 1, 2, false}, Case{4, -1, 0, false}, Case{4, 3, 4, true},
                          Case{4, 9, 4, true}, Case{0, -1, 0, true}}) {
        bar->SetCapacity(c.capacity);
        Step();  // the old nodes go at the end of the frame
        bool done = false;
        bar->SetProgress(c.index, done);
        int complete = 0;
        for (UINode* node : bar->GetComponentsInChildren<UINode>()) complete += node->isComplete();
        EXPECT_EQ(complete, c.complete) << c.capacity << " nodes, index " << c.index;
        EXPECT_EQ(done, c.done);
        EXPECT_EQ(continueButton->gameObject()->ActiveSelf(), c.done);
    }
    bar->SetCapacity(4);
    Step();
    bar->SetCapacity(2);
    // Starting from true shows that SetProgress also writes false, rather than only setting the
    // flag on success.
    bool done = true;
    bar->SetProgress(1, done);
    EXPECT_FALSE(done) << "the four cleared nodes still take the first positions until the end of the frame";
    Step();
    bar->SetProgress(1, done);
    EXPECT_TRUE(done);
}

}  // namespace
}  // namespace gameplay_test
