/*
 * Holds back a virtual camera's sideways movement by writing an x offset that cancels part of its
 * target's travel. Start subscribes to the run start, whose handler takes the camera, its target
 * and the starting x; Update then derives the offset from these each frame of the run.
 */
#include "template/controllers/CameraRatioAligner.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "template/managers/GameController.h"

namespace TamberTemplate::Controllers {

void CameraRatioAligner::Describe(engine::TypeBuilder<CameraRatioAligner>& t) {
    t.Field("ratio", &CameraRatioAligner::ratio);
    t.Field("aim", &CameraRatioAligner::aim);
    t.Method("SetAim", &CameraRatioAligner::SetAim);
}

void CameraRatioAligner::SetAim(engine::Transform* target) {
    aim = target;
}

void CameraRatioAligner::Start() {
    _gameController = Managers::GameController::Request();
    if (Managers::GameController* game = _gameController.Get())
        game->OnGameStarted.Add(this, &CameraRatioAligner::HandleGameStarted);
}

void CameraRatioAligner::OnDestroy() {
    if (Managers::GameController* game = _gameController.Get())
        game->OnGameStarted.Remove(this, &CameraRatioAligner::HandleGameStarted);
}

void CameraRatioAligner::HandleGameStarted() {
    if (_removed) return;
    _camera = GetComponent<engine::VirtualCamera>();
    engine::VirtualCamera* camera = _camera.Get();
    if (!camera) {
        engine::Log::Error(
            "CameraRatioAligner: there is no VirtualCamera on its object; add one or remove the aligner");
        return;
    }
    // Both offsets get the same value, which fits only one shared target. Two null targets also
    // pass; aim is then null and Update does nothing.
    if (camera->Follow() != camera->LookAt()) {
        engine::Log::Error("Camera follow and look at target must be equal");
        // Keeps later run starts and Update from acting for as long as the component still exists.
        _removed = true;
        _camera = nullptr;
        engine::Destroy(this);
        return;
    }
    aim = camera->Follow();
    if (engine::Transform* target = aim.Get()) _initialX = target->Position().x;
}

void CameraRatioAligner::Update() {
    Managers::GameController* game = _gameController.Get();
    engine::VirtualCamera* camera = _camera.Get();
    engine::Transform* target = aim.Get();
    if (_removed || !game || !game->IsGameStarted() || !camera || !target) return;
    // With ratio 0.25, a start x of 2 and the target now at 6, v = 4 x -0.75 = -3. The view then
    // centres on 6 - 3 = 3, one unit of travel out of four. The x offsets are overwritten, not
    // added to.
    const float v = (target->Position().x - _initialX) * (ratio - 1.0f);
    if (engine::VirtualCameraBody* body = camera->GetBody()) body->followOffset.x = v;
    if (engine::VirtualCameraAim* aimStage = camera->GetAim()) aimStage->trackedObjectOffset.x = v;
}

NESTWORK_REGISTER(r.Component<CameraRatioAligner>());

}  // namespace TamberTemplate::Controllers
