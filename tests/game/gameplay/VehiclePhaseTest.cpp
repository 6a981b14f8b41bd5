// The vehicle phase played by fingers: swipes, stumbles, collection, carries, the house phase.
#include <array>
#include <string>

#include "TestLevel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/tween/TweenSystem.h"
#include "game/gameplay/Cradle.h"
#include "game/gameplay/CradlePlate.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/ProductBox.h"
#include "game/gameplay/Vehicle.h"
#include "game/gameplay/Worker.h"
#include "game/gameplay/WorkerManager.h"
#include "template/controllers/CameraController.h"
#include "template/managers/GameController.h"
#include "template/sdk/RemoteParameters.h"

using namespace Nestwork;

namespace gameplay_test {
namespace {

// Drives the run by injected touches and fixed-length frames, then reads the results from live
// objects, haptic counts and reported events. A swipe selects a cradle and sets it sliding; the
// vehicle's trigger collects it, a worker carries its box along the path, and the last arrival
// switches the game to the house phase. Tests share the fixture's level, so each one calls Build
// before it touches a cradle. Tests that inspect workers after an arrival keep one extra cradle
// unswiped, because the phase change destroys the workers.
class VehiclePhase : public GameplayTest {};

// The default layout has two cradles with one box each, hence both counts are 2. The workers'
// count is the one that falls with each arrival.
TEST_F(VehiclePhase, RunStartsInTheVehiclePhase) {
    Build();
    EXPECT_EQ(manager->State(), GameState::Vehicle);
    EXPECT_EQ(cameras->CurrentStatus(), VEHICLE_VIEW);
    EXPECT_EQ(Level()->boxCount, 2);
    EXPECT_EQ(workers->BoxCount(), 2);
    EXPECT_FALSE(HouseOf()->IsRoofOpen());
    EXPECT_EQ(bar->NodeCount(), 0);
}

TEST_F(VehiclePhase, SwipeDirectionComesFromTheScreen) {
    // Screen up is world +z here (the camera looks straight down). The cradle faces +z, or -z
    // when turned round; a swipe along its on-screen forward slides it forward, one against it
    // (or a tap) backward; a swipe mostly across the axis does not move it: it shakes.
    struct Case {
        // Degrees about the vertical axis: 0 faces the cradle up the screen, 180 down it.
        float yaw;
        // Pixels. The share along the axis decides: {100, 80} has 80 of about 128 pixels along it
        // (0.62) and moves the cradle, while {150, 20} has 20 of about 151 (0.13) and is refused.
        glm::vec2 swipe;
        int direction;  // 0: refused with a shake
    } cases[] = {{0, {0, 200}, +1},    {0, {0, -200}, -1}, {0, {200, 0}, 0},  {0, {0, 0}, -1},
                 {180, {0, -200}, +1}, {180, {0, 200}, -1}, {0, {150, 20}, 0}, {0, {100, 80}, +1},
                 {0, {-90, -70}, -1},  {180, {-200, 10}, 0}};
    Build({.cradles = {{{0, 0, -10}}}});
    Cradle* cradle = CradleAt(0);
    for (const Case& c : cases) {
        cradle->transform()->SetEulerAngles({0, c.yaw, 0});
        SwipeCradle(0, c.swipe);
        // All cases run in one test body on the same cradle, so this label is what identifies the
        // failing one.
        const std::string what = "yaw " + std::to_string(c.yaw) + " swipe " + std::to_string(c.swipe.x) + "," +
                                 std::to_string(c.swipe.y);
        if (c.direction == 0) {
            EXPECT_FALSE(cradle->IsMoving()) << what;
            EXPECT_TRUE(cradle->IsShaking()) << what;
            // The shake has to finish before the position is compared; the next case also starts
            // from this resting place.
            StepUntil([&] { return !cradle->IsShaking(); });
            EXPECT_LT(glm::distance(cradle->transform()->Position(), cradle->DefaultPosition()), 1e-3f) << what;
            continue;
        }
        EXPECT_TRUE(cradle->IsMoving()) << what;
        EXPECT_EQ(cradle->MoveDirection(), c.direction) << what;
        // Put it back to rest for the next case.
        cradle->Stumble();
        StepUntil([&] { return !cradle->IsStumbling(); });
        // Sets the exact rest position, so rounding left by the spring-back can't build up from
        // case to case.
        cradle->transform()->SetPosition(cradle->DefaultPosition());
    }
}

TEST_F(VehiclePhase, SlidesAtTheRemoteSpeedAlongItsAxis) {
    Build({.cradles = {{{0, 0, -10}}}});
    // Set after Build but before the swipe, so the slide measured below runs at this speed from
    // its start.
    TamberTemplate::SDK::RemoteParameters::Instance()->cradleMoveSpeed = 1.5f;
    Cradle* cradle = CradleAt(0);
    SwipeCradle(0, {0, 300});
    // By now the swipe has already taken a few frames and the cradle is under way, so only the
    // difference between two samples is meaningful.
    const glm::vec3 from = cradle->transform()->Position();
    // Distance is checked against the fixed clock because 30 rendered frames need not contain
    // exactly half a second of fixed steps. If they do, the expected travel is 1.5 * 0.5 = 0.75
    // units.
    const double fixedFrom = E().Time().fixedTime;
    Step(30);
    const float seconds = static_cast<float>(E().Time().fixedTime - fixedFrom);
    const glm::vec3 moved = cradle->transform()->Position() - from;
    EXPECT_NEAR(moved.z, 1.5f * seconds, 1e-4f);
    EXPECT_NEAR(moved.x, 0.0f, 1e-6f);
}

TEST_F(VehiclePhase, ForeignHitStumblesAndSpringsBackWithTheBoxJiggling) {
    Build({.cradles = {{{0, 0, -10}}}});
    Cradle* cradle = CradleAt(0);
    engine::Transform* box = BoxAt(0)->transform();
    const glm::vec3 boxRest = box->LocalPosition();
    SwipeCradle(0, {0, -300});  // backward, into the wall behind
    ASSERT_TRUE(StepUntil([&] { return cradle->IsStumbling(); }, 120));
    EXPECT_FALSE(cradle->IsMoving());
    EXPECT_EQ(cradle->MoveDirection(), -1) << "keeps its direction";
    EXPECT_EQ(Haptics("RigidImpact"), 1);
    // Latched over the frames, since the box is back at rest by the time the stumble ends and a
    // check made then would see no movement.
    bool jiggled = false;
    ASSERT_TRUE(StepUntil(
        [&] {
            jiggled = jiggled || std::abs(box->LocalPosition().z - boxRest.z) > 1e-4f;
            return !cradle->IsStumbling();
        },
        60));
    EXPECT_TRUE(jiggled);
    EXPECT_NEAR(glm::distance(cradle->transform()->Position(), cradle->DefaultPosition()), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(box->LocalPosition(), boxRest), 0.0f, 1e-4f);
    EXPECT_EQ(Haptics("RigidImpact"), 1) << "touching the wall again while springing back is ignored";

    SwipeCradle(0, {0, 300});
    EXPECT_TRUE(StepUntil([&] { return VehicleOf()->CollectedProducts().size() == 1; })) << "swipeable again";
}

TEST_F(VehiclePhase, OnlySelectedCradlesStumble) {
    // Back (never selected) and front share a lane, one unit apart.
    Build({.cradles = {{{3, 0, -12.5f}}, {{3, 0, -10}}}});
    Cradle* back = CradleAt(0);
    Cradle* front = CradleAt(1);
    const glm::vec3 backBox = BoxAt(0)->transform()->LocalPosition();

    SwipeCradle(1, {0, -300});  // the front one into the back one
    ASSERT_TRUE(StepUntil([&] { return front->IsStumbling(); }, 120));
    EXPECT_FALSE(back->IsStumbling()) << "never selected: struck, it shows nothing";
    // Gives a delayed reaction a few frames to show. The exact comparisons that follow hold only
    // if nothing has moved the back cradle or its box.
    Step(5);
    EXPECT_EQ(BoxAt(0)->transform()->LocalPosition(), backBox);
    EXPECT_EQ(back->transform()->Position(), back->DefaultPosition());
    EXPECT_EQ(Haptics("RigidImpact"), 1);
    // Front must be at rest again, otherwise the later check that it stumbles could pass on what
    // is left of this first hit.
    ASSERT_TRUE(StepUntil([&] { return !front->IsStumbling(); }));

    SwipeCradle(0, {0, 300});  // now the back one into the front one, which was selected before
    ASSERT_TRUE(StepUntil([&] { return back->IsStumbling(); }, 120));
    EXPECT_TRUE(front->IsStumbling()) << "a selected resting cradle jiggles in place";
    // One from the first collision plus two from this one, where both cradles stumble.
    EXPECT_EQ(Haptics("RigidImpact"), 3);
    ASSERT_TRUE(StepUntil([&] { return !front->IsStumbling() && !back->IsStumbling(); }));
    EXPECT_NEAR(glm::distance(front->transform()->Position(), front->DefaultPosition()), 0.0f, 1e-4f);
}

// The post covers x 4 to 5 at z = -8, between the cradle's start at z = -10 and the trigger at z =
// -6. The slide therefore takes the side plate through it, and a stumble would show up as a
// RigidImpact.
TEST_F(VehiclePhase, SidePlatesAndOwnPartsNeverStopACradle) {
    // The side plate passes through a post that the main plate misses.
    Build({.cradles = {{{3, 0, -10}, {Kitchen}, false, 1, /*sidePlate*/ true}}, .posts = {{4.5f, 0, -8}}});
    SwipeCradle(0, {0, 300});
    EXPECT_TRUE(StepUntil([&] { return VehicleOf()->CollectedProducts().size() == 1; }, 200));
    EXPECT_EQ(Haptics("RigidImpact"), 0);
}

TEST_F(VehiclePhase, OwnBoxIsNotForeign) {
    Build({.cradles = {{{0, 0, -10}}, {{4, 0, -10}}}});
    SwipeCradle(0, {0, -5});  // selected and sliding backward
    CradlePlate* plate = CradleAt(0)->PlateCollider()->gameObject()->GetComponent<CradlePlate>();
    // Contacts are built by hand and passed straight to the plate, so the verdict depends only on
    // which object was hit. The boxes never have to meet in the physics world.
    engine::Collision own;
    own.gameObject = BoxAt(0)->gameObject();
    plate->OnCollisionEnter(own);
    EXPECT_FALSE(CradleAt(0)->IsStumbling());
    engine::Collision foreign;
    foreign.gameObject = BoxAt(1)->gameObject();
    plate->OnCollisionEnter(foreign);
    EXPECT_TRUE(CradleAt(0)->IsStumbling()) << "another cradle's box is foreign";
}

TEST_F(VehiclePhase, VehicleCollectsEachCradleOnce) {
    Build();
    SwipeCradle(0, {0, 300});
    ASSERT_TRUE(StepUntil([&] { return VehicleOf()->CollectedProducts().size() == 1; }));
    Cradle* cradle = CradleAt(0);
    EXPECT_FALSE(Cradle::IsSelectedCradle(cradle)) << "emptied";
    EXPECT_FALSE(cradle->IsMoving());
    EXPECT_FALSE(cradle->PlateCollider()->IsEnabled());
    EXPECT_EQ(workers->Workers().size(), 1u);

    // A second plate of the same cradle, or any object without a cradle, changes nothing.
    VehicleOf()->CollectProduct(cradle->PlateCollider()->gameObject());
    VehicleOf()->CollectProduct(Find("Wall"));
    VehicleOf()->CollectProduct(nullptr);
    EXPECT_EQ(workers->Workers().size(), 1u);
    EXPECT_EQ(VehicleOf()->CollectedProducts().size(), 1u);
    EXPECT_EQ(Haptics("Success"), 1);
}

TEST_F(VehiclePhase, CarrySequenceTiltsSlidesAndWalksAtConstantSpeed) {
    // Turned round, swiped towards the vehicle: it slides against its forward axis. (A second
    // cradle stays, so the first arrival does not start the house phase.)
    Build({.cradles = {{{0, 0, -10}}, {{4, 0, -10}}}});
    Cradle* cradle = CradleAt(0);
    cradle->transform()->SetEulerAngles({0, 180, 0});
    SwipeCradle(0, {0, 300});
    ASSERT_EQ(cradle->MoveDirection(), -1);
    ASSERT_TRUE(StepUntil([&] { return !workers->Workers().empty(); }));
    // The raw pointer stays usable to the end of the test because the second cradle holds back the
    // house phase.
    Worker* worker = workers->Workers()[0].Get();
    Step();
    EXPECT_TRUE(worker->IsRunning()) << "starts at the first update after the collection";

    ASSERT_TRUE(StepUntil([&] { return worker->isCarryingProduct; }, 60));
    const glm::quat tipped = engine::Transform::EulerToQuat({-22.5f, 180, 0});
    // A quaternion and its negative describe the same rotation, so the dot product may be close to
    // 1 or -1; hence the absolute value.
    EXPECT_NEAR(std::abs(glm::dot(cradle->transform()->LocalRotation(), tipped)), 1.0f, 1e-4f);
    // The reference turns empty when the cradle is destroyed, which the raw pointer can't show.
    // Don't use `cradle` after the wait below.
    engine::Ref<Cradle> cradleRef = cradle;
    ASSERT_TRUE(StepUntil([&] { return !cradleRef; }, 30)) << "destroyed once the box has slid off";

    ProductBox* box = BoxAt(0);
    EXPECT_EQ(box->transform()->Parent(), worker->productHolder.Get());
    // The 2 s walk is timed from the frame in which the cradle is gone, not from when the worker
    // started running.
    const double walkStart = E().Time().time;
    const glm::vec3 start = worker->transform()->Position();
    StepSeconds(0.5f);
    const glm::vec3 path0 = Find("Path0")->transform()->Position();
    const glm::vec3 path1 = Find("Path1")->transform()->Position();
    const float total = glm::distance(start, path0) + glm::distance(path0, path1);
    // Straight-line distance equals the distance walked only while the worker is still on the
    // first leg. With legs of 6 and 2 units, a quarter of the way is 2 units, well before the turn
    // at Path0.
    const float walked = glm::distance(start, worker->transform()->Position());
    EXPECT_NEAR(walked / total, 0.25f, 0.02f) << "a quarter of the 2 s walk, shared out by length";
    EXPECT_GT(glm::dot(worker->transform()->Forward(), glm::normalize(path0 - start)), 0.99f)
        << "faces its way";

    ASSERT_TRUE(StepUntil([&] { return worker->hasReachedTarget; }));
    // Arrival is noticed only once per frame, so the tolerance is a few frames rather than a tiny
    // epsilon.
    EXPECT_NEAR(E().Time().time - walkStart, 2.0, 2.5 * DT);
    EXPECT_FALSE(worker->IsRunning());
    EXPECT_EQ(box->transform()->Parent(), Find("Path1")->transform())
        << "left at the drop point, not " << box->transform()->Parent()->gameObject()->Name();
}

TEST_F(VehiclePhase, CradlesCollectedTogetherAreCarriedSideBySide) {
    // A third cradle stays untouched: the last arrival would start the house phase, which
    // destroys the workers in the frame they arrive.
    Build({.cradles = {{{-3, 0, -10}}, {{3, 0, -10}}, {{8, 0, -10}}}});
    const glm::vec2 a = ScreenOf(CradleAt(0)->transform()->Position());
    const glm::vec2 b = ScreenOf(CradleAt(1)->transform()->Position());
    // Two fingers are needed because the Swipe helpers use finger 1 alone and step frames, which
    // would set the cradles off one after the other. The steps between press, move and release let
    // each be handled in its own frame.
    Input().InjectPress(1, a);
    Input().InjectPress(2, b);
    Step();
    Input().InjectMove(1, a + glm::vec2(0, 300));
    Input().InjectMove(2, b + glm::vec2(0, 300));
    Step();
    Input().InjectRelease(1);
    Input().InjectRelease(2);
    ASSERT_TRUE(StepUntil([&] { return !VehicleOf()->CollectedProducts().empty(); }));
    EXPECT_EQ(VehicleOf()->CollectedProducts().size(), 2u) << "collected in the same step";
    Step();
    ASSERT_EQ(workers->Workers().size(), 2u);
    Worker* first = workers->Workers()[0].Get();
    Worker* second = workers->Workers()[1].Get();
    EXPECT_TRUE(first->IsRunning() && second->IsRunning());
    // Stops at whichever worker arrives first, so the next check fails if the other is even one
    // frame late.
    ASSERT_TRUE(StepUntil([&] { return first->hasReachedTarget || second->hasReachedTarget; }));
    EXPECT_TRUE(first->hasReachedTarget && second->hasReachedTarget) << "arrive in the same frame";
}

// The parameter lists cradle indices in the order they are swiped.
class LastArrival : public GameplayTest, public ::testing::WithParamInterface<std::array<int, 3>> {};

TEST_P(LastArrival, StartsTheHousePhaseAndNoEarlierArrivalDoes) {
    Build({.cradles = {{{-4, 0, -10}}, {{0, 0, -10}}, {{4, 0, -10}}}});
    // Swiped one after another, they arrive in that order.
    for (int i : GetParam()) {
        SwipeCradle(i, {0, 300});
        Step(20);
    }
    auto arrivals = [&] {
        int n = 0;
        // An entry may refer to a worker that no longer exists, so it is tested before use; each
        // arrived worker adds 1.
        for (auto& w : workers->Workers()) n += w && w->hasReachedTarget;
        return n;
    };
    for (int expected = 1; expected <= 2; ++expected) {
        ASSERT_TRUE(StepUntil([&] { return arrivals() >= expected; }));
        EXPECT_EQ(manager->State(), GameState::Vehicle) << arrivals() << " of 3 arrived";
        // Falls from 3 to 2 to 1 over the two passes; the phase must not change while a box is
        // outstanding.
        EXPECT_EQ(workers->BoxCount(), 3 - expected);
    }
    ASSERT_TRUE(StepUntil([&] { return manager->State() == GameState::House; }));
    EXPECT_EQ(CountReports("custom VEHICLE_TO_HOUSE 1"), 1);
    EXPECT_TRUE(workers->Workers().empty()) << "the house phase clears the workers";
    // Box i belongs at placement i whatever the arrival order: with {2, 0, 1}, box 2 arrives first
    // and still ends at Placement2.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(BoxAt(i)->transform()->Parent()->gameObject()->Name(), "Placement" + std::to_string(i));
}

INSTANTIATE_TEST_SUITE_P(Orders, LastArrival,
                         ::testing::Values(std::array<int, 3>{0, 1, 2}, std::array<int, 3>{2, 0, 1},
                                           std::array<int, 3>{1, 2, 0}));

TEST_F(VehiclePhase, ArrivalsOutsideARunAreNotCounted) {
    Build();
    SwipeCradle(0, {0, 300});
    SwipeCradle(1, {0, 300});
    ASSERT_TRUE(StepUntil([&] { return VehicleOf()->CollectedProducts().size() == 2; }));
    // Ends the run after both boxes are collected but before their arrival is counted.
    game->LostGame();
    // Longer than the tilt, slide and 2 s walk together, so carries that went on would have
    // finished by now.
    StepSeconds(4);
    EXPECT_EQ(manager->State(), GameState::Vehicle);
    EXPECT_EQ(workers->BoxCount(), 2);
    EXPECT_EQ(CountReports("custom VEHICLE_TO_HOUSE 1"), 0);
}
}  // namespace
}  // namespace gameplay_test
