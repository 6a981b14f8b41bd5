// The vehicle phase played by fingers: swipes, stumbles, collection, carries, the house phase.
#include "TestLevel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenSystem.h"
#include "game/controllers/CameraController.h"
#include "game/core/GameController.h"
#include "game/core/LevelController.h"
#include "game/gameplay/Cradle.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ProductBox.h"
#include "game/gameplay/Vehicle.h"
#include "game/gameplay/Worker.h"
#include "game/gameplay/WorkerManager.h"

using namespace Nestwork;

namespace gameplay_test {
namespace {

class VehiclePhase : public GameplayTest {};

TEST_F(VehiclePhase, RunStartsInTheVehiclePhase) {
    Build();
    EXPECT_EQ(manager->State(), GameState::Vehicle);
    EXPECT_EQ(cameras->CurrentStatus(), kVehicleView);
    EXPECT_EQ(Level()->boxCount, 2);
    EXPECT_EQ(workers->BoxCount(), 2);
    EXPECT_FALSE(HouseOf()->IsRoofOpen());
    EXPECT_EQ(bar->NodeCount(), 0);
}

TEST_F(VehiclePhase, SwipeDirectionComesFromTheScreen) {
    // Screen up is world +z here (the camera looks straight down). The cradle faces +z, or -z
    // when turned round; a swipe along its on-screen forward slides it forward, anything else
    // (a sideways swipe, a tap) backward.
    struct Case {
        float yaw;
        glm::vec2 swipe;
        int direction;
    } cases[] = {{0, {0, 200}, +1}, {0, {0, -200}, -1}, {0, {200, 0}, -1}, {0, {0, 0}, -1}, {180, {0, -200}, +1},
                 {180, {0, 200}, -1}, {0, {150, 20}, +1}};
    Build({.cradles = {{{0, 0, -10}}}});
    Cradle* cradle = CradleAt(0);
    for (const Case& c : cases) {
        cradle->transform()->SetEulerAngles({0, c.yaw, 0});
        SwipeCradle(0, c.swipe);
        EXPECT_TRUE(cradle->IsMoving());
        EXPECT_EQ(cradle->MoveDirection(), c.direction) << "yaw " << c.yaw << " swipe " << c.swipe.x << "," << c.swipe.y;
        // Put it back to rest for the next case.
        cradle->Stumble();
        StepUntil([&] { return !cradle->IsStumbling(); });
        cradle->transform()->SetPosition(cradle->DefaultPosition());
    }
}

}  // namespace
}  // namespace gameplay_test
