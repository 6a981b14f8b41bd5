/*
 * Keeps the registered virtual cameras and brains in two lists of plain pointers and steps them in
 * Late. Cameras go first because the brains then read the placed transforms through Pose.
 */
#include "engine/camera/CameraSystem.h"

#include <algorithm>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"

namespace engine {

CameraSystem::CameraSystem(engine::Engine& engine) : _engine(engine) {}

void CameraSystem::Late() {
    // Copies: placement and brains may enable or disable cameras through transforms' owners.
    std::vector<VirtualCamera*>& cameras = _camerasCopy;
    cameras.assign(_virtualCameras.begin(), _virtualCameras.end());
    // The search in the current list skips a camera removed by an earlier placement, so its copied
    // pointer is not followed.
    for (VirtualCamera* c : cameras)
        if (std::find(_virtualCameras.begin(), _virtualCameras.end(), c) != _virtualCameras.end())
            c->UpdatePlacement();
    std::vector<CameraBrain*>& brains = _brainsCopy;
    brains.assign(_brains.begin(), _brains.end());
    const engine::Time& time = _engine.Time();
    for (CameraBrain* b : brains)
        if (std::find(_brains.begin(), _brains.end(), b) != _brains.end())
            b->ManualUpdate(b->ignoreTimeScale ? time.unscaledDeltaTime : time.deltaTime);
}

// A camera already listed keeps its place but still gets a new serial, which wins ties in
// ChooseLive.
uint64_t CameraSystem::AddVirtualCamera(VirtualCamera* camera) {
    if (std::find(_virtualCameras.begin(), _virtualCameras.end(), camera) == _virtualCameras.end())
        _virtualCameras.push_back(camera);
    return _nextSerial++;
}

void CameraSystem::RemoveVirtualCamera(VirtualCamera* camera) {
    std::erase(_virtualCameras, camera);
}

void CameraSystem::AddBrain(CameraBrain* brain) {
    // A brain listed twice would advance its blend twice per Late.
    if (std::find(_brains.begin(), _brains.end(), brain) == _brains.end()) _brains.push_back(brain);
}

void CameraSystem::RemoveBrain(CameraBrain* brain) {
    std::erase(_brains, brain);
}

}  // namespace engine
