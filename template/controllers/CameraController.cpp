/*
 * Picks which view the camera brain shows by rewriting priorities on the listed virtual cameras,
 * without moving a camera itself. Start, a new level and outside callers all end in
 * SetCameraStatus, the one place where priorities change and, after Start, the current status too.
 * Start also stores the game controller it subscribes to, so that OnDestroy can unsubscribe from
 * that same object.
 */
#include "template/controllers/CameraController.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "template/managers/GameController.h"

namespace TamberTemplate::Controllers {

void CameraController::VirtualCamera::Describe(engine::TypeBuilder<VirtualCamera>& t) {
    t.Field("cameraStatus", &VirtualCamera::cameraStatus);
    t.Field("camera", &VirtualCamera::camera);
}

void CameraController::Describe(engine::TypeBuilder<CameraController>& t) {
    t.Field("virtualCameras", &CameraController::virtualCameras);
    t.Field("brain", &CameraController::brain);
}

engine::Camera* CameraController::MainCamera() const {
    return _mainCamera.Get();
}

void CameraController::Start() {
    _currentStatus = CameraStatus::StartCamera;
    // This works before the main camera is looked up because it touches only the entries'
    // priorities.
    SetCameraStatus(CameraStatus::StartCamera);
    _mainCamera = engine::Camera::Main();
    // Without a main camera, brain keeps whatever it held before.
    if (engine::Camera* main = _mainCamera.Get()) brain = main->GetComponent<engine::CameraBrain>();
    if (Managers::GameController* game = Managers::GameController::Instance()) {
        _gameController = game;
        game->OnNewLevelLoaded.Add(this, &CameraController::HandleNewLevelLoaded);
    }
}

void CameraController::OnDestroy() {
    if (Managers::GameController* game = _gameController.Get())
        game->OnNewLevelLoaded.Remove(this, &CameraController::HandleNewLevelLoaded);
}

void CameraController::HandleNewLevelLoaded() {
    SetCameraStatus(CameraStatus::StartCamera);
}

void CameraController::SetCameraStatus(CameraStatus status) {
    // With entries StartCamera, VehicleCamera1 and VehicleCamera1, switching to VehicleCamera1
    // gives priorities 1, 10 and 10. A status that no entry has leaves every camera at 1, yet
    // still becomes the current one.
    for (VirtualCamera& entry : virtualCameras)
        if (engine::VirtualCamera* camera = entry.camera.Get())
            camera->SetPriority(entry.cameraStatus == status ? ACTIVE_VALUE : PASSIVE_VALUE);
    _currentStatus = status;
}

void CameraController::CutToCameraStatus(CameraStatus status) {
    SetCameraStatus(status);
    // Without a brain, only the priorities and the status change.
    if (engine::CameraBrain* b = brain.Get()) b->CutToLive();
}

// Matches the status passed in, not the current one, so a view can get its target before it is
// switched to.
void CameraController::SetFollowTarget(CameraStatus status, engine::Transform* target) {
    for (VirtualCamera& entry : virtualCameras)
        if (engine::VirtualCamera* camera = entry.camera.Get(); camera && entry.cameraStatus == status)
            camera->SetFollow(target);
}

void CameraController::SetLookAtTarget(CameraStatus status, engine::Transform* target) {
    for (VirtualCamera& entry : virtualCameras)
        if (engine::VirtualCamera* camera = entry.camera.Get(); camera && entry.cameraStatus == status)
            camera->SetLookAt(target);
}

bool CameraController::IsPositionInCameraField(const glm::vec3& worldPos) {
    engine::Camera* main = engine::Camera::Main();
    if (!main) return false;
    const glm::vec3 screen = main->WorldToScreenPoint(worldPos);
    const engine::Screen& size = engine::Engine::Current().Screen();
    // The borders count as outside: at width 1080, x = 0 and x = 1080 fail while 1079.5 passes.
    return screen.x > 0.0f && screen.x < static_cast<float>(size.width) && screen.y > 0.0f &&
           screen.y < static_cast<float>(size.height);
}

NESTWORK_REGISTER(r.Record<CameraController::VirtualCamera>("CameraController.VirtualCamera"));
NESTWORK_REGISTER(r.Component<CameraController>());

}  // namespace TamberTemplate::Controllers
