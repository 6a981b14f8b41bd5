// The yard's conveyor: the way a collected cradle rides to the truck from each belt, the ride
// itself, the worker waiting at the truck until the box has arrived, and the moving stripes.
#include "TestLevel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/gameplay/Conveyor.h"
#include "game/gameplay/ConveyorBelt.h"
#include "game/gameplay/ConveyorRide.h"
#include "game/gameplay/Cradle.h"
#include "game/gameplay/Vehicle.h"
#include "game/gameplay/Worker.h"
#include "game/gameplay/WorkerManager.h"
#include "support/VectorExpect.h"

using namespace Nestwork;

namespace gameplay_test {
namespace {

// One row of the path table: a cradle at start, pushed towards heading, should ride through the
// points in path. RidePaths feeds start and heading to Conveyor::RidePath and compares the result
// point by point. The later ride tests use a conveyor in a stepped level instead, where the
// cradle's movement and the worker's wait are checked together.
struct RideCase {
    // Becomes the suffix of the generated test's name, so it must be unique in the table and hold
    // only letters, digits and underscores.
    const char* name;
    glm::vec3 start;
    glm::vec3 heading;
    // Holds the corners after the start, not the start itself; the last one is the unloading
    // point.
    std::vector<glm::vec3> path;
};

// googletest finds this by argument-dependent lookup, so it has to stay in RideCase's namespace.
// Failures then show the case name instead of raw bytes.
void PrintTo(const RideCase& c, std::ostream* os) {
    *os << c.name;
}

class RidePaths : public ::testing::TestWithParam<RideCase> {};

// The ring of the main yard: side belts at x = +-6.5, top and bottom belts at z = +-7.5,
// unloading at the top belt's middle.
TEST_P(RidePaths, FollowTheBeltsDirectionToTheUnloadingPoint) {
    const RideCase& c = GetParam();
    // Attached to no object, so the expected points rest on the component's default measurements.
    // Changing those defaults means changing the table.
    Conveyor conveyor;
    const std::vector<glm::vec3> path = conveyor.RidePath(c.start, c.heading);
    // Stops on a length mismatch, which keeps the indexing below in range.
    ASSERT_EQ(path.size(), c.path.size());
    for (size_t i = 0; i < path.size(); ++i) test_support::ExpectNear(path[i], c.path[i]);
}

// LeftBelt, traced: from (-4.8, 0, -1) heading -x, the box crosses to x = -6.5, follows that belt
// to z = 7.5, then turns in to x = 0. A start level with the unloading point needs one point only,
// with no duplicate corner. On the bottom belt the sign of x picks the side, and x = 0 goes left.
INSTANTIATE_TEST_SUITE_P(
    Belts, RidePaths,
    ::testing::Values(
        RideCase{"LeftBelt", {-4.8f, 0, -1}, {-1, 0, 0}, {{-6.5f, 0, -1}, {-6.5f, 0, 7.5f}, {0, 0, 7.5f}}},
        RideCase{"RightBelt", {4.8f, 0, 3}, {1, 0, 0}, {{6.5f, 0, 3}, {6.5f, 0, 7.5f}, {0, 0, 7.5f}}},
        RideCase{"TopBelt", {-2, 0, 5.8f}, {0, 0, 1}, {{-2, 0, 7.5f}, {0, 0, 7.5f}}},
        RideCase{"TopBeltRightInFront", {0, 0, 5.8f}, {0, 0, 1}, {{0, 0, 7.5f}}},
        RideCase{"BottomBeltLeftHalf",
                 {-2, 0, -5.8f},
                 {0, 0, -1},
                 {{-2, 0, -7.5f}, {-6.5f, 0, -7.5f}, {-6.5f, 0, 7.5f}, {0, 0, 7.5f}}},
        RideCase{"BottomBeltRightHalf",
                 {4, 0, -5.8f},
                 {0, 0, -1},
                 {{4, 0, -7.5f}, {6.5f, 0, -7.5f}, {6.5f, 0, 7.5f}, {0, 0, 7.5f}}},
        RideCase{"BottomBeltMiddle",
                 {0, 0, -5.8f},
                 {0, 0, -1},
                 {{0, 0, -7.5f}, {-6.5f, 0, -7.5f}, {-6.5f, 0, 7.5f}, {0, 0, 7.5f}}},
        RideCase{"HeightKept",
                 {-4.8f, 0.2f, -1},
                 {-1, 0, 0},
                 {{-6.5f, 0.2f, -1}, {-6.5f, 0.2f, 7.5f}, {0, 0.2f, 7.5f}}}),
    [](const ::testing::TestParamInfo<RideCase>& info) { return std::string(info.param.name); });

class ConveyorRideTest : public GameplayTest {
protected:
    // The test level's vehicle (at z = -5) with a belt along its trigger, unloading 2 units to
    // its right.
    Conveyor* AddConveyor() {
        // The conveyor's points are relative to the vehicle: with it at z = -5, the unload point
        // (2, 0, 0) is (2, 0, -5) in the world, which the ride test expects as its destination.
        auto* conveyor = VehicleOf()->gameObject()->AddComponent<Conveyor>();
        conveyor->topBeltZ = 0.0f;
        conveyor->unloadPoint = {2, 0, 0};
        conveyor->speed = 4.0f;
        return conveyor;
    }
};

TEST_F(ConveyorRideTest, ACollectedCradleRidesToTheTruckWhileItsWorkerWaitsThere) {
    Build({.cradles = {{{-3, 0, -10}}, {{6, 0, -10}}}});
    // Must be in place before the swipe, since the ride is already on the cradle when the worker
    // appears.
    AddConveyor();
    Cradle* cradle = CradleAt(0);
    SwipeCradle(0, {0, 300});
    ASSERT_TRUE(StepUntil([&] { return !workers->Workers().empty(); }));
    ConveyorRide* ride = cradle->GetComponent<ConveyorRide>();
    ASSERT_NE(ride, nullptr);
    EXPECT_FALSE(ride->Arrived());
    test_support::ExpectNear(ride->Destination(), {2, 0, -5});

    // The worker appears at the truck (the carrier point), facing the unloading point, and waits.
    Worker* worker = workers->Workers()[0].Get();
    const glm::vec3 carrier = Find("Carrier")->transform()->Position();
    test_support::ExpectNear(worker->transform()->Position(), carrier);
    // A dot product above 0.99 allows the worker to be about 8 degrees off.
    const glm::vec3 facing = glm::normalize(glm::vec3(2, 0, -5) - carrier);
    EXPECT_GT(glm::dot(worker->transform()->Forward(), facing), 0.99f);
    // The belt leg from x = -3 to x = 2 is 5 units, or 1.25 s at speed 4, so the box is still
    // riding after this half second and after the quarter second measured below.
    StepSeconds(0.5f);
    EXPECT_FALSE(worker->isCarryingProduct) << "the box is still on the belt";
    EXPECT_FALSE(worker->IsRunning());
    EXPECT_NEAR(worker->transform()->LocalScale().x, 1.0f, 1e-4f) << "popped in to full size";

    // On the belt: across onto it, then along it at the belt's speed.
    const glm::vec3 before = cradle->transform()->Position();
    // 0.25 s at 4 units a second is 1 unit. Straight-line distance equals distance ridden only
    // while both samples lie on the same leg, so the cradle must already have finished crossing
    // onto the belt.
    StepSeconds(0.25f);
    const glm::vec3 after = cradle->transform()->Position();
    EXPECT_NEAR(glm::distance(before, after), 1.0f, 0.05f) << "4 units a second";

    ASSERT_TRUE(StepUntil([&] { return ride->Arrived(); }, 240));
    test_support::ExpectNear(cradle->transform()->Position(), {2, 0, -5});
    ASSERT_TRUE(StepUntil([&] { return worker->isCarryingProduct; }, 60)) << "taken off once it has arrived";
    ASSERT_TRUE(StepUntil([&] { return worker->hasReachedTarget; }, 600));
}

// Same cradles and same swipe as the test above, without AddConveyor, so the missing belt alone
// accounts for the difference.
TEST_F(ConveyorRideTest, WithoutAConveyorTheBoxIsTakenWhereTheCradleWasCollected) {
    Build({.cradles = {{{-3, 0, -10}}, {{6, 0, -10}}}});
    Cradle* cradle = CradleAt(0);
    SwipeCradle(0, {0, 300});
    ASSERT_TRUE(StepUntil([&] { return !workers->Workers().empty(); }));
    EXPECT_EQ(cradle->GetComponent<ConveyorRide>(), nullptr);
    Worker* worker = workers->Workers()[0].Get();
    ASSERT_TRUE(StepUntil([&] { return worker->isCarryingProduct; }, 60));
}

TEST(ConveyorBeltTest, StripesRunAlongTheBeltAndWrapAroundItsLength) {
    ConveyorBelt belt;
    belt.length = 4.0f;
    struct Case {
        float x, wrapped;
    };
    // Positions are kept within half a length of the centre by adding or removing whole lengths:
    // with length 4, 2.5 becomes 2.5 - 4 = -1.5 and 6.25 becomes 6.25 - 8 = -1.75, while 1.999 is
    // still inside and stays.
    for (const Case& c : {Case{0.5f, 0.5f}, Case{2.5f, -1.5f}, Case{-2.5f, 1.5f}, Case{6.25f, -1.75f},
                          Case{1.999f, 1.999f}}) {
        SCOPED_TRACE(c.x);
        EXPECT_NEAR(belt.Wrapped(c.x), c.wrapped, 1e-4f);
    }
    // A belt with no length has nothing to wrap around, so the position comes back unchanged.
    belt.length = 0.0f;
    EXPECT_FLOAT_EQ(belt.Wrapped(9.0f), 9.0f);
}

}  // namespace
}  // namespace gameplay_test
