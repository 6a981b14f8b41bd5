// Deposit areas: stages stepped exactly at their price, labels and visuals, the first-visit
// wait, progress saved together and read back after a relaunch, bad stages and saved values,
// and the areas of a level by save identifier.
#include <map>

#include "IdleFixture.h"
#include "engine/prefs/Preferences.h"
#include "support/TempFolder.h"
#include "support/VectorExpect.h"
#include "template/idle/IdleLevelEndController.h"

namespace nestwork_test {
namespace {

using ActionIdleMovement::DepositMoneyArea;
using ActionIdleMovement::IdleLevelEndController;

class DepositMoneyAreaTest : public IdleTest {
protected:
    // Steps until the label changes (or `frames` pass); returns the new label.
    std::string NextLabel(const std::string& area, int frames = 120) {
        const std::string before = LabelOf(area);
        for (int i = 0; i < frames && LabelOf(area) == before; ++i) Frames(1);
        return LabelOf(area);
    }
    // The (stage, paid) pair a new process would read from the store right now.
    std::pair<int, int> SavedOnDisk(const std::string& saveId) {
        engine::Preferences fresh(_dir.string());
        return {fresh.GetInt(saveId, -1), fresh.GetInt(saveId + "_money", -1)};
    }
};

TEST_F(DepositMoneyAreaTest, StepsUpExactlyAtEachPriceAndStopsAtTheLastStage) {
    BuildWorld();
    DepositMoneyArea* area = MakeArea({});  // 10, 20, 5 (the last price is never used)
    std::vector<int> changes;
    area->onLevelChanged.Add([&](int stage) { changes.push_back(stage); });
    GiveMoney(35);
    Frames(2);
    EXPECT_EQ(LabelOf("Area"), "10");
    EXPECT_EQ(ShownStages("Area", 3), std::vector<int>{0});

    MovePlayer(area->transform()->Position() + glm::vec3(0, 0.5f, 0));
    std::vector<std::string> labels;
    int paid = 0;
    std::map<int, std::pair<int, int>> savedAt;  // after piece k: the stage and amount on disk
    while (paid < 30) {
        const std::string previous = LabelOf("Area");
        const std::string label = NextLabel("Area");
        if (label == previous) break;  // nothing more arrives
        labels.push_back(label);
        ++paid;
        savedAt[paid] = SavedOnDisk("area_a");
        if (paid == 10) {
            EXPECT_EQ(area->CurrentLevel(), 1);
            EXPECT_EQ(ShownStages("Area", 3), std::vector<int>{1});
        }
    }
    std::vector<std::string> expected;
    for (int i = 9; i >= 1; --i) expected.push_back(std::to_string(i));
    expected.push_back("20");
    for (int i = 19; i >= 1; --i) expected.push_back(std::to_string(i));
    expected.push_back("0");
    EXPECT_EQ(labels, expected);
    EXPECT_EQ(changes, (std::vector<int>{1, 2}));
    EXPECT_TRUE(area->IsMaxLevel());
    EXPECT_EQ(ShownStages("Area", 3), std::vector<int>{2});

    // Every piece left a stage and an amount that belong together on disk.
    EXPECT_EQ(savedAt[9], std::make_pair(0, 9));
    EXPECT_EQ(savedAt[10], std::make_pair(1, 0));
    EXPECT_EQ(savedAt[11], std::make_pair(1, 1));
    EXPECT_EQ(savedAt[29], std::make_pair(1, 19));
    EXPECT_EQ(savedAt[30], std::make_pair(2, 0));

    // The last stage ignores the player: the other five pieces stay carried.
    Frames(60);
    EXPECT_EQ(_stack->NumberOfMoney(), 5);
    EXPECT_EQ(_wallet->value, 5);
    EXPECT_EQ(LabelOf("Area"), "0");
}

TEST_F(DepositMoneyAreaTest, OnlyTheFirstVisitWaitsTheDepositPeriod) {
    BuildWorld();
    DepositMoneyArea* area = MakeArea({});
    GiveMoney(10);
    Frames(5);
    MovePlayer(area->transform()->Position());
    int frames = 0;
    while (_stack->CollectedMoneys().back()->transform()->Parent() == _player->transform() && frames < 60) {
        Frames(1);
        ++frames;
    }
    // 0.3 s inside at 60 frames a second: the first piece leaves on the 19th frame or so.
    EXPECT_GE(frames, 17);
    EXPECT_LE(frames, 21);

    Frames(10);
    MovePlayer({0, 0.5f, 0});
    Frames(10);
    EXPECT_FALSE(area->IsInside());
    const int carried = _stack->NumberOfMoney();
    EXPECT_GT(carried, 1);
    MovePlayer(area->transform()->Position());
    Frames(2);
    EXPECT_TRUE(_stack->IsSpending()) << "a later visit moves money at once";
    EXPECT_EQ(_stack->NumberOfMoney(), carried);
}

TEST_F(DepositMoneyAreaTest, AnAreaIgnoresAnythingButThePlayerAndCountsNothingWithoutMoney) {
    BuildWorld();
    DepositMoneyArea* area = MakeArea({});
    Load(R"({"objects": [{"name": "Dog", "transform": {"position": [10, 0.5, 0]}, "components": [
        {"type": "BoxCollider"}, {"type": "Rigidbody", "fields": {"isKinematic": true, "useGravity": false}}]}]})");
    Frames(3);
    EXPECT_FALSE(area->IsInside());

    // A piece arriving while the level money is already 0 is lost without being counted.
    GiveMoney(2);
    _wallet->SetLevelMoney(0);
    MovePlayer(area->transform()->Position());
    Frames(60);
    EXPECT_EQ(_stack->NumberOfMoney(), 0);
    EXPECT_EQ(area->CurrentDepositedMoney(), 0);
    EXPECT_EQ(LabelOf("Area"), "10");
    EXPECT_EQ(SavedOnDisk("area_a"), std::make_pair(-1, -1));
}

TEST_F(DepositMoneyAreaTest, TwoAreasKeepTheirOwnProgressAcrossARelaunch) {
    BuildWorld();
    MakeArea({"Fence", "fence", {3, 4, 1}, {10, 0, 0}});
    MakeArea({"Shed", "shed", {2, 2, 2}, {-10, 0, 0}});
    GiveMoney(4);
    Frames(2);
    MovePlayer({10, 0.5f, 0});
    Frames(90);  // 4 pieces: the fence steps up after 3 and holds 1 of 4
    MovePlayer({0, 0.5f, 0});
    Frames(2);
    GiveMoney(2);
    MovePlayer({-10, 0.5f, 0});
    Frames(90);  // 2 pieces: the shed steps up
    EXPECT_EQ(_stack->NumberOfMoney(), 0);

    StartEngine();  // a relaunch on the same data folder
    BuildWorld();
    DepositMoneyArea* fence = MakeArea({"Fence", "fence", {3, 4, 1}, {10, 0, 0}});
    DepositMoneyArea* shed = MakeArea({"Shed", "shed", {2, 2, 2}, {-10, 0, 0}});
    Frames(2);
    EXPECT_EQ(fence->CurrentLevel(), 1);
    EXPECT_EQ(fence->CurrentDepositedMoney(), 1);
    EXPECT_FALSE(fence->IsMaxLevel());
    EXPECT_EQ(LabelOf("Fence"), "3");
    EXPECT_EQ(ShownStages("Fence", 3), std::vector<int>{1});
    EXPECT_EQ(shed->CurrentLevel(), 1);
    EXPECT_EQ(shed->CurrentDepositedMoney(), 0);
    EXPECT_EQ(LabelOf("Shed"), "2");
    EXPECT_EQ(ShownStages("Shed", 3), std::vector<int>{1});

    shed->ResetProgress();
    EXPECT_EQ(SavedOnDisk("shed"), std::make_pair(0, 0));
    EXPECT_EQ(ShownStages("Shed", 3), std::vector<int>{0});
    EXPECT_EQ(LabelOf("Shed"), "2");
}

TEST_F(DepositMoneyAreaTest, BadStagesAndSavedValuesAreReportedAndNeverCrash) {
    struct Case {
        const char* what;
        std::vector<int> prices;
        int savedStage, savedMoney;  // -99: nothing saved
        const char* message;
        bool complete;
        std::vector<int> shown;  // stage visuals shown afterwards (authored: all shown)
        std::string label;
    };
    const std::vector<Case> cases = {
        {"no stages", {}, -99, -99, "No level: 0", true, {}, "0"},
        {"stage past the last", {5, 5}, 7, 0, "No level: 7", true, {0, 1}, "0"},
        {"negative stage", {5, 5}, -2, 3, "No level: -2", false, {0}, "5"},
        {"negative amount", {5, 5}, 0, -4, "is damaged", false, {0}, "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartEngine();
        if (c.savedStage != -99) {
            E().Prefs().SetInt("bad", c.savedStage);
            E().Prefs().SetInt("bad_money", c.savedMoney);
        }
        BuildWorld();
        DepositMoneyArea* area = MakeArea({"Bad", "bad", c.prices, {10, 0, 0}});
        EXPECT_TRUE(Logged(engine::LogLevel::Error, c.message));
        GiveMoney(3);
        MovePlayer({10, 0.5f, 0});
        Frames(60);
        EXPECT_EQ(area->IsMaxLevel(), c.complete);
        EXPECT_EQ(ShownStages("Bad", static_cast<int>(c.prices.size())), c.shown);
        if (c.complete) {
            EXPECT_EQ(_stack->NumberOfMoney(), 3) << "an area without a stage takes nothing";
            EXPECT_EQ(LabelOf("Bad"), c.label);
        } else {
            EXPECT_EQ(_stack->NumberOfMoney(), 0);
            EXPECT_EQ(LabelOf("Bad"), "2");  // 3 of 5 paid from a fresh start
            // What was damaged is written over only by the next counted piece, with a sound pair.
            EXPECT_EQ(SavedOnDisk("bad"), std::make_pair(0, 3));
        }
    }
}

TEST_F(DepositMoneyAreaTest, TheLevelEndKnowsItsAreasBySaveIdAndMovesItsEntryOntoAnAim) {
    BuildWorld();
    DepositMoneyArea* a = MakeArea({"A", "yard_a", {1, 1}, {10, 0, 0}});
    DepositMoneyArea* b = MakeArea({"B", "yard_b", {1, 1}, {-10, 0, 0}});
    MakeArea({"C", "yard_a", {1, 1}, {0, 0, 10}});
    Load(R"({"objects": [{"name": "LevelEnd", "transform": {"position": [1, 0, 1]}, "components": [
        {"type": "IdleLevelEndController", "fields": {"startPoint": {"ref": "start"}, "endPoint": {"ref": "end"}}}],
      "children": [{"id": "start", "name": "Start", "transform": {"position": [0, 0, -2]}},
                   {"id": "end", "name": "End", "transform": {"position": [0, 0, 5]}}]}]})");
    // The areas are in other documents: their references are wired by hand (before the first frame).
    IdleLevelEndController* end = Get<IdleLevelEndController>("LevelEnd");
    end->areas = {a, nullptr, b, Get<DepositMoneyArea>("C")};
    Frames(1);
    ASSERT_EQ(end->AreaMap.size(), 2u);
    EXPECT_EQ(end->AreaMap["yard_a"].Get(), a) << "the first area of a shared SaveId stays";
    EXPECT_EQ(end->AreaMap["yard_b"].Get(), b);
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "share the SaveId 'yard_a'"));

    test_support::ExpectNear(end->EnterPosition(), {1, 0, -1});
    test_support::ExpectNear(end->ExistPosition(), {1, 0, 6});
    end->SetPosition({4, 0, 4});
    test_support::ExpectNear(end->EnterPosition(), {4, 0, 4});
    test_support::ExpectNear(end->transform()->Position(), {4, 0, 6});

    EXPECT_FALSE(end->AreAllAreasComplete());
    GiveMoney(2);
    MovePlayer({10, 0.5f, 0});
    Frames(60);
    EXPECT_FALSE(end->AreAllAreasComplete());
    MovePlayer({-10, 0.5f, 0});
    Frames(60);
    EXPECT_TRUE(end->AreAllAreasComplete());
}

}  // namespace
}  // namespace nestwork_test
