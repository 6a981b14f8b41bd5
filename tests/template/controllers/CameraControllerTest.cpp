// CameraController: priorities by status, targets by status, the start view at each new level,
// and the camera-field test.
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Transform.h"
#include "support/GameTestFixture.h"
#include "template/controllers/CameraController.h"
#include "template/managers/GameController.h"

namespace nestwork_test {
namespace {

using TamberTemplate::Controllers::CameraController;
using TamberTemplate::Controllers::CameraStatus;
using TamberTemplate::Managers::GameController;

// _cameras and the controller's virtualCameras share one order, so an index into the status list
// given to MakeRig picks the same camera in both. MakeRig appends to _cameras but pairs statuses
// from index 0, so a test calls it once.
class CameraControllerTest : public GameTest {
protected:
    // Cameras with these statuses, in order.
    CameraController* MakeRig(const std::vector<CameraStatus>& statuses) {
        for (size_t i = 0; i < statuses.size(); ++i)
            _cameras.push_back(E().ActiveScene()
                                   .CreateObject("vcam" + std::to_string(i))
                                   ->AddComponent<engine::VirtualCamera>());
        return Make<CameraController>("CameraController", [&](CameraController& c) {
            for (size_t i = 0; i < statuses.size(); ++i)
                c.virtualCameras.push_back({statuses[i], _cameras[i]});
        });
    }
    // Reads the priorities in rig order, so one vector comparison covers the raised cameras and
    // the ones left low.
    std::vector<int> Priorities() {
        std::vector<int> out;
        for (auto* c : _cameras) out.push_back(c->Priority());
        return out;
    }
    std::vector<engine::VirtualCamera*> _cameras;
};

// Two of the four cameras share VehicleCamera1, so that status must raise both: {1, 10, 1, 10}.
// The cases run in turn on one controller, which also shows that the cameras raised by the case
// before drop back to 1. No camera has HouseCamera10: all four stay at 1, yet CurrentStatus still
// reports it.
TEST_F(CameraControllerTest, TheCamerasOfTheStatusGetTheHighPriority) {
    CameraController* controller = MakeRig({CameraStatus::StartCamera, CameraStatus::VehicleCamera1,
                                            CameraStatus::HouseCamera2, CameraStatus::VehicleCamera1});
    struct Case {
        CameraStatus status;
        std::vector<int> priorities;
    };
    for (const Case& c :
         {Case{CameraStatus::VehicleCamera1, {1, 10, 1, 10}}, Case{CameraStatus::HouseCamera2, {1, 1, 10, 1}},
          Case{CameraStatus::HouseCamera10, {1, 1, 1, 1}}, Case{CameraStatus::StartCamera, {10, 1, 1, 1}}}) {
        controller->SetCameraStatus(c.status);
        EXPECT_EQ(Priorities(), c.priorities) << static_cast<int>(c.status);
        EXPECT_EQ(controller->CurrentStatus(), c.status);
    }
}

// Cameras 0 and 2 share a status and must both receive the vehicle. Camera 1 gets only a look-at
// target, so its null Follow shows that the two targets are set apart and that the vehicle does
// not leak to another status.
TEST_F(CameraControllerTest, TargetsGoToEveryCameraOfTheStatus) {
    CameraController* controller =
        MakeRig({CameraStatus::VehicleCamera2, CameraStatus::HouseCamera1, CameraStatus::VehicleCamera2});
    engine::Transform* vehicle = E().ActiveScene().CreateObject("vehicle")->transform();
    engine::Transform* house = E().ActiveScene().CreateObject("house")->transform();
    controller->SetFollowTarget(CameraStatus::VehicleCamera2, vehicle);
    controller->SetLookAtTarget(CameraStatus::VehicleCamera2, vehicle);
    controller->SetLookAtTarget(CameraStatus::HouseCamera1, house);
    EXPECT_EQ(_cameras[0]->Follow(), vehicle);
    EXPECT_EQ(_cameras[2]->Follow(), vehicle);
    EXPECT_EQ(_cameras[2]->LookAt(), vehicle);
    EXPECT_EQ(_cameras[1]->Follow(), nullptr);
    EXPECT_EQ(_cameras[1]->LookAt(), house);
}

TEST_F(CameraControllerTest, StartsOnTheStartViewAndReturnsToItAtEveryNewLevel) {
    // With autoStart off, the test raises OnNewLevelLoaded by hand at the points it chooses.
    GameController* game =
        Make<GameController>("GameController", [](GameController& g) { g.autoStart = false; });
    engine::GameObject* mainCamera = E().ActiveScene().CreateObject("Main Camera");
    mainCamera->SetTag("MainCamera");
    mainCamera->AddComponent<engine::Camera>();
    auto* brain = mainCamera->AddComponent<engine::CameraBrain>();
    CameraController* controller = MakeRig({CameraStatus::StartCamera, CameraStatus::VehicleCamera1});
    // Nothing has set a status, brain or main camera on the controller by now; the expectations
    // after this frame show that it finds them itself and raises the start camera.
    E().Step(1.0f / 60);
    EXPECT_EQ(Priorities(), (std::vector<int>{10, 1}));
    EXPECT_EQ(controller->brain.Get(), brain);
    EXPECT_EQ(controller->MainCamera(), mainCamera->GetComponent<engine::Camera>());

    // Leaves the start view first, or the checks after the notification would hold even if it did
    // nothing.
    controller->SetCameraStatus(CameraStatus::VehicleCamera1);
    game->OnNewLevelLoaded.Raise();
    EXPECT_EQ(controller->CurrentStatus(), CameraStatus::StartCamera);
    EXPECT_EQ(Priorities(), (std::vector<int>{10, 1}));

    // No expectation follows: the test passes if raising the notification again does not reach the
    // destroyed object.
    engine::DestroyImmediate(controller->gameObject());
    game->OnNewLevelLoaded.Raise();  // the destroyed controller has left the notification
}

TEST_F(CameraControllerTest, APointIsInTheFieldOnlyStrictlyInsideTheScreen) {
    EXPECT_FALSE(CameraController::IsPositionInCameraField({0, 0, 10}));  // no main camera
    engine::GameObject* go = E().ActiveScene().CreateObject("Main Camera");
    go->SetTag("MainCamera");
    auto* camera = go->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 5.0f;  // 10 high, 10 x 1080 / 1920 = 5.625 wide
    struct Case {
        glm::vec3 point;
        bool inside;
    };
    // The limits are half the view size: 5.625 / 2 = 2.8125 across and 5 up. So (2.8, 4.9) is
    // inside, 3.0 is beyond the side, and -2.8125 and 5.0 lie exactly on an edge, which counts as
    // outside. Both z = 10 and z = -10 pass at the centre, so depth does not decide the answer.
    for (const Case& c :
         {Case{{0, 0, 10}, true}, Case{{2.8f, 4.9f, 10}, true}, Case{{-2.8125f, 0, 10}, false},
          Case{{0, 5.0f, 10}, false}, Case{{3.0f, 0, 10}, false}, Case{{0, 0, -10}, true}})
        EXPECT_EQ(CameraController::IsPositionInCameraField(c.point), c.inside)
            << c.point.x << ", " << c.point.y << ", " << c.point.z;
}

}  // namespace
}  // namespace nestwork_test
