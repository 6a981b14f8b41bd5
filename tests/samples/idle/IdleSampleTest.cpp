// The idle sample as the app runs it (scenes/idle.scene.json): a clean load, money scattered
// apart, stacked on the back and coming back elsewhere, a volume too small for a piece, and a yard
// played again past the last one starting over. (Progress across launches, played through fingers:
// tests/app.)
#include <algorithm>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneFiles.h"
#include "engine/assets/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Preferences.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/WorldText.h"
#include "samples/idle/BuiltPlot.h"
#include "samples/idle/IdleGameManager.h"
#include "samples/idle/MoneySpawner.h"
#include "samples/idle/YardLevel.h"
#include "support/GameTestFixture.h"
#include "template/helper/VolumeFiller.h"
#include "template/idle/CollectableMoney.h"
#include "template/idle/DepositMoneyArea.h"
#include "template/idle/IdleLevelEndController.h"
#include "template/idle/MoneyStack.h"
#include "template/managers/GameController.h"
#include "template/managers/LevelManager.h"
#include "template/ui/TextController.h"

namespace nestwork_test {
namespace {

using ActionIdleMovement::CollectableMoney;
using ActionIdleMovement::DepositMoneyArea;
using Samples::Idle::MoneySpawner;
using Samples::Idle::YardLevel;
using TamberTemplate::Managers::GameController;
using TamberTemplate::Managers::LevelManager;

// Runs the idle sample's scene, or a money spawner on its own, in fixed frames of this length and
// checks where money lies, how it is picked up and what saved progress does. Most tests launch the
// scene, wait for the yard and then move the player or read the deposit areas. Tests about earlier
// progress write the preferences first, start the engine again and launch after that, since the
// order decides what the yard finds. Delays given in seconds are divided by this step to get a
// number of frames.
constexpr float DT = 1.0f / 60.0f;

// The helpers ask the level manager for the yard at each call and keep no pointer, so they also
// work after a test has started the engine again.
class IdleSampleTest : public GameTest {
protected:
    // Launches the sample and waits for its yard to be shown on the level-start screen.
    YardLevel* Launch() {
        std::string error;
        // EXPECT and not ASSERT, because gtest's ASSERT cannot be used in a function that returns
        // a value. The caller learns of a failure through the null yard.
        EXPECT_TRUE(engine::LoadStartScene(E(), "scenes/idle.scene.json", error)) << error;
        // Stops as soon as the yard is there and gives up after 120 frames, two seconds, so a
        // scene that does not load cannot hang the test.
        for (int i = 0; i < 120 && !Yard(); ++i) E().Step(DT);
        E().StepFrames(60, DT);  // the curtain opens and the level is announced
        return Yard();
    }
    YardLevel* Yard() {
        LevelManager* levels = LevelManager::Instance();
        // Null before a level manager exists, and also when the active level is of another kind.
        return levels ? levels->ActiveLevelController<YardLevel>() : nullptr;
    }
    // Gives an empty list when there is no yard or it has no level end. A loop over it then checks
    // nothing, so tests make sure of the yard or of the count first.
    std::vector<DepositMoneyArea*> Areas() {
        std::vector<DepositMoneyArea*> out;
        YardLevel* yard = Yard();
        if (yard && yard->LevelEnd())
            for (auto& ref : yard->LevelEnd()->areas) out.push_back(ref.Get());
        return out;
    }
    // Stage and paid money of every area, in order.
    std::vector<std::pair<int, int>> Progress() {
        std::vector<std::pair<int, int>> out;
        for (DepositMoneyArea* a : Areas()) out.emplace_back(a->CurrentLevel(), a->CurrentDepositedMoney());
        return out;
    }
    void StartRun() {
        GameController::Instance()->StartGame();
        // One frame lets the scene's objects notice that the run has started before a test moves
        // anything.
        E().Step(DT);
    }
};

TEST_F(IdleSampleTest, TheSampleLoadsCleanlyWithItsMoneyScatteredApart) {
    YardLevel* yard = Launch();
    ASSERT_NE(yard, nullptr);
    EXPECT_EQ(E().LogRecords().Count(engine::LogLevel::Error, ""), 0);
    EXPECT_EQ(Areas().size(), 3u);
    for (DepositMoneyArea* a : Areas()) {
        EXPECT_EQ(a->CurrentLevel(), 0) << a->SaveId;
        // At least three levels an area; the stage reached at the start is 0, the first of them.
        EXPECT_GE(a->levels.size(), 3u) << a->SaveId;
    }
    MoneySpawner* spawner = yard->GetComponentInChildren<MoneySpawner>();
    ASSERT_NE(spawner, nullptr);
    const std::vector<CollectableMoney*> lying = spawner->LyingMoney();
    // No piece may be missing at the start: one that found no room would show up here as a lower
    // number.
    EXPECT_EQ(static_cast<int>(lying.size()), spawner->count);
    // Footprints never overlap, and no piece lies on an area's pad or the player's start.
    auto footprint = [&](const glm::vec3& p) {
        // The height is set to 0, so two pieces are compared as seen from above even if they lie
        // at different heights. Half the size reaches out to either side of the centre.
        return engine::Bounds{{p.x, 0, p.z}, spawner->pieceSize * 0.5f};
    };
    for (size_t i = 0; i < lying.size(); ++i) {
        const glm::vec3 p = lying[i]->transform()->Position();
        // Starts after i, so each pair is tested once and a piece is not compared with itself.
        for (size_t j = i + 1; j < lying.size(); ++j)
            EXPECT_FALSE(TamberTemplate::Helper::VolumeFiller::Intersects(
                footprint(p), footprint(lying[j]->transform()->Position())))
                << i << " and " << j;
        for (auto& clear : spawner->keepClear) {
            const glm::vec3 c = clear->WorldCenter();
            const glm::vec3 half = clear->ComputeWorldShape().halfExtents;
            // The piece's centre is compared with the box of the collider on x and z. Being inside
            // on one axis alone is fine: a piece beside the pad may share its z range.
            EXPECT_FALSE(std::abs(p.x - c.x) < half.x && std::abs(p.z - c.z) < half.z)
                << "piece " << i << " lies on " << clear->gameObject()->Name();
        }
    }
}

TEST_F(IdleSampleTest, PickedUpMoneyStacksOnTheBackAndComesBackElsewhere) {
    YardLevel* yard = Launch();
    ASSERT_NE(yard, nullptr);
    StartRun();
    MoneySpawner* spawner = yard->GetComponentInChildren<MoneySpawner>();
    CollectableMoney* piece = spawner->LyingMoney().front();
    const glm::vec3 where = piece->transform()->Position();
    // Puts the player on the spot of the piece, at ground level, instead of walking there, so the
    // test does not depend on steering.
    yard->player->SetPosition({where.x, 0, where.z});
    // The pick-up comes from the contact between player and piece, which needs a few frames to be
    // noticed.
    E().StepFrames(3, DT);
    EXPECT_TRUE(piece->IsCollected());
    EXPECT_EQ(ActionIdleMovement::MoneyStack::Instance()->NumberOfMoney(), 1);
    EXPECT_EQ(Samples::Idle::IdleGameManager::Instance()->LevelMoney(), 1);
    // The count goes down by one at the pick-up, and the replacement comes after the delay. Both
    // this and the full count below are needed to show that the piece was taken and then replaced.
    EXPECT_EQ(spawner->LyingCount(), spawner->count - 1);
    // The division may be cut to one frame too few by rounding, and the respawn itself needs a
    // frame; five extra frames cover both.
    E().StepFrames(static_cast<int>(spawner->respawnDelay / DT) + 5, DT);
    EXPECT_EQ(spawner->LyingCount(), spawner->count);
    // The new piece is another object. Were the collected one put back on the ground, the count
    // would be right but the stack would lose its money.
    EXPECT_EQ(piece->transform()->Parent(), yard->player.Get()) << "the piece taken stays on the back";
}

TEST_F(IdleSampleTest, AVolumeTooSmallForAPieceIsReportedOncePerRetryAndNothingLies) {
    auto* money = E().GetSystem<engine::AssetDatabase>().Load<engine::Template>(
        "samples/idle/templates/money.template.json");
    ASSERT_NE(money, nullptr);
    MoneySpawner* spawner = Make<MoneySpawner>("Spawner", [&](MoneySpawner& s) {
        s.moneyPrefab = money;
        s.count = 5;
        s.areaSize = {0.5f, 0.5f};  // smaller than one piece
        s.respawnDelay = 1.0f;
        // Limits the search for a free place, so a volume without room ends in a report and not in
        // an endless loop.
        s.trialCount = 1000;
    });
    // 210 frames, ending half-way between two retries, so that a frame more or less does not
    // change the number of reports.
    E().StepFrames(60 * 3 + 30, DT);  // three and a half seconds
    EXPECT_EQ(spawner->LyingCount(), 0);
    // The first frame fails once and puts the rest off; then one retry a second.
    const int errors =
        E().LogRecords().Count(engine::LogLevel::Error, "Couldnt generate position in scope of trials");
    // One failure at the start and retries after about 1, 2 and 3 seconds make four reports; the
    // limits leave one either way. A report for each of the five pieces would give around twenty
    // and fail.
    EXPECT_GE(errors, 3);
    EXPECT_LE(errors, 5);
}

TEST_F(IdleSampleTest, AVolumeWithRoomForOnePieceKeepsGivingItBackAfterEachPickUp) {
    auto* money = E().GetSystem<engine::AssetDatabase>().Load<engine::Template>(
        "samples/idle/templates/money.template.json");
    ASSERT_NE(money, nullptr);
    MoneySpawner* spawner = Make<MoneySpawner>("Spawner", [&](MoneySpawner& s) {
        s.moneyPrefab = money;
        s.count = 1;
        s.areaSize = {1.5f, 1.5f};  // one piece of 1 x 1 fits, two never do
        s.respawnDelay = 0.5f;
    });
    engine::GameObject* player = E().ActiveScene().CreateObject("Player");
    player->SetTag(CollectableMoney::PLAYER_TAG);
    player->AddComponent<engine::BoxCollider>();
    // Kinematic, so gravity and collisions leave it where the test puts it.
    player->AddComponent<engine::Rigidbody>()->isKinematic = true;
    // Far outside the 1.5 x 1.5 area, so that nothing is collected before the test wants it.
    player->transform()->SetPosition({50, 0, 0});
    E().StepFrames(2, DT);
    // Several rounds, because a place that is not given free again would show up just from the
    // second one on.
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE("pick-up " + std::to_string(round + 1));
        ASSERT_EQ(spawner->LyingCount(), 1);
        CollectableMoney* piece = spawner->LyingMoney().front();
        player->transform()->SetPosition(piece->transform()->Position());
        E().StepFrames(3, DT);
        ASSERT_TRUE(piece->IsCollected());
        // Takes the collected piece out of the scene, so the next round cannot meet it again.
        engine::Destroy(piece->gameObject());  // spent elsewhere
        // The player has to step away before the wait. There is room for one piece only, so the
        // next one would otherwise appear right at the player and be picked up at once.
        player->transform()->SetPosition({50, 0, 0});
        // Half a second is 30 frames, plus five to spare.
        E().StepFrames(static_cast<int>(spawner->respawnDelay / DT) + 5, DT);
    }
    EXPECT_EQ(spawner->LyingCount(), 1);
    EXPECT_FALSE(Logged(engine::LogLevel::Error, "Couldnt generate position"));
}

TEST_F(IdleSampleTest, ABuiltPlotShowsItIsDoneKeepsItsLabelAndThePlayerCannotWalkIntoIt) {
    // The fence plot finished in an earlier launch; the tree and the shed not.
    E().Prefs().SetInts({{"idle_front_yard_fence", 2}, {"idle_front_yard_fence_money", 0}});
    // The preferences are written before this, so that the yard of the new launch finds the fence
    // plot already finished.
    StartEngine();
    YardLevel* yard = Launch();
    ASSERT_NE(yard, nullptr);
    int built = 0;
    DepositMoneyArea* fence = nullptr;
    for (DepositMoneyArea* a : Areas()) {
        auto* plot = a->GetComponent<Samples::Idle::BuiltPlot>();
        ASSERT_NE(plot, nullptr) << a->gameObject()->Name();
        ASSERT_TRUE(plot->builtMark && plot->pad && plot->builtMaterial);
        // Each check below compares with this flag and so works both ways: the finished plot must
        // show its mark, and the others must not.
        const bool done = a->SaveId == "idle_front_yard_fence";
        if (done) fence = a;
        built += done;
        EXPECT_EQ(plot->IsBuilt(), done) << a->SaveId;
        EXPECT_EQ(plot->builtMark->ActiveSelf(), done) << a->SaveId << ": the tick over the plot";
        // Compares the materials as objects: the pad has to use the very material set as
        // builtMaterial, not one that looks the same.
        EXPECT_EQ(plot->pad->SharedMaterial() == plot->builtMaterial.Get(), done) << a->SaveId << ": the pad";
    }
    // Makes sure the id matched exactly one area. With a changed id all plots would count as
    // unfinished and the loop above would pass for the wrong plot.
    ASSERT_EQ(built, 1);
    ASSERT_NE(fence, nullptr);
    ASSERT_NE(fence->moneyField.Get(), nullptr);
    auto* label = fence->moneyField->GetComponent<engine::ui::WorldText>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), "$0") << "the plot's own label stays as it always reads at the last stage";

    // The player stands south of the fence plot and pushes the joystick north and a little east.
    StartRun();
    const auto* box = fence->GetComponent<engine::Collider>();
    const glm::vec3 c = box->WorldCenter();
    // The second component of this vector holds the half size along z, so half.y below is a
    // distance to the north or south.
    const glm::vec2 half = glm::vec2(box->ComputeWorldShape().halfExtents.x, box->ComputeWorldShape().halfExtents.z);
    // One unit in front of the plot's south edge, in the middle of its width.
    yard->player->SetPosition({c.x, 0.0f, c.z - half.y - 1.0f});
    E().Step(DT);
    auto& input = E().GetSystem<engine::InputSystem>();
    const glm::vec2 base(E().Screen().width * 0.5f, E().Screen().height * 0.35f);
    input.InjectPress(0, base);
    E().Step(DT);
    // The finger is pulled in eight equal steps, one a frame, up to 12 px right and 60 px up;
    // after the fourth it is at 6 and 30. The small part to the right is what lets the player
    // slide along the wall.
    for (int i = 1; i <= 8; ++i) {
        input.InjectMove(0, base + glm::vec2(12.0f, 60.0f) * (i / 8.0f));
        E().Step(DT);
    }
    const float startX = yard->player->Position().x;
    float deepest = 1e9f;  // how far inside the plot's footprint the player got (negative: inside)
    for (int i = 0; i < 150; ++i) {
        E().Step(DT);
        const glm::vec3 p = yard->player->Position();
        // On each axis the distance to the edge is negative within the plot's range, and the
        // larger of the two decides. With half sizes 2 and 1, an offset of (2.5, 0) gives max(0.5,
        // -1) = 0.5, outside; (1.5, 0.5) gives -0.5, inside. The minimum keeps the worst moment of
        // the whole push.
        deepest = std::min(deepest, std::max(std::abs(p.x - c.x) - half.x, std::abs(p.z - c.z) - half.y));
    }
    input.InjectRelease(0);
    E().Step(DT);
    EXPECT_GE(deepest, 0.0f) << "the player walked into the built plot";
    EXPECT_GT(yard->player->Position().x - startX, 0.5f) << "pushed against it, the player slides along its side";
    // Without this check a player who never moved north would pass the test above for not entering
    // the plot.
    EXPECT_GT(yard->player->Position().z, c.z - half.y - 1.0f) << "and got up to it";
}

TEST_F(IdleSampleTest, AYardPlayedAgainPastTheLastStartsOver) {
    // Every area of both yards complete, and the level index past the last yard.
    for (const char* id :
         {"idle_front_yard_fence", "idle_front_yard_tree", "idle_front_yard_shed", "idle_back_garden_well",
          "idle_back_garden_flowers", "idle_back_garden_greenhouse"})
        E().Prefs().SetInts({{id, 2}, {std::string(id) + "_money", 0}});
    // The two yards have the indexes 0 and 1, so 2 is the first one past the end.
    E().Prefs().SetInt(GameController::LevelSaveKey, 2);
    StartEngine();
    YardLevel* yard = Launch();
    ASSERT_NE(yard, nullptr);
    // Shows that the new engine read the saved values. If it had started from nothing, the zeros
    // expected below would prove nothing.
    ASSERT_EQ(GameController::Instance()->Level(), 2) << "the saved data was kept";
    EXPECT_FALSE(yard->IsComplete());
    for (DepositMoneyArea* a : Areas()) {
        EXPECT_EQ(a->CurrentLevel(), 0) << a->SaveId;
        // The reset has to reach the saved data as well, not just the running areas. The default
        // of -1 tells a stored 0 from a missing key.
        EXPECT_EQ(E().Prefs().GetInt(a->SaveId, -1), 0) << a->SaveId;
    }
}

}  // namespace
}  // namespace nestwork_test
