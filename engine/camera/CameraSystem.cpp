/*
 * Runs the camera work of a frame in two passes, virtual cameras first and brains second, so that
 * a brain reads poses placed in the same frame. Components add and remove themselves in the two
 * lists, which hold plain pointers and own nothing.
 */
#include "engine/camera/CameraSystem.h"

#include <algorithm>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"

namespace engine {

CameraSystem::CameraSystem(engine::Engine& engine) : engine_(engine) {}

void CameraSystem::Late() {
    // Copies: placement and brains may enable or disable cameras through transforms' owners.
    std::vector<VirtualCamera*>& cameras = camerasCopy_;
    cameras.assign(virtualCameras_.begin(), virtualCameras_.end());
    // The live list is searched before each call because an earlier call may have removed this
    // entry. Cameras added during the pass wait for the next frame.
    for (VirtualCamera* c : cameras)
        if (std::find(virtualCameras_.begin(), virtualCameras_.end(), c) != virtualCameras_.end())
            c->UpdatePlacement();
    std::vector<CameraBrain*>& brains = brainsCopy_;
    brains.assign(brains_.begin(), brains_.end());
    const engine::Time& time = engine_.Time();
    for (CameraBrain* b : brains)
        if (std::find(brains_.begin(), brains_.end(), b) != brains_.end())
            b->ManualUpdate(b->ignoreTimeScale ? time.unscaledDeltaTime : time.deltaTime);
}

uint64_t CameraSystem::AddVirtualCamera(VirtualCamera* camera) {
    if (std::find(virtualCameras_.begin(), virtualCameras_.end(), camera) == virtualCameras_.end())
        virtualCameras_.push_back(camera);
    // A repeated add keeps the camera's place in the list but still hands out a fresh, higher
    // serial.
    return nextSerial_++;
}

void CameraSystem::RemoveVirtualCamera(VirtualCamera* camera) {
    std::erase(virtualCameras_, camera);
}

void CameraSystem::AddBrain(CameraBrain* brain) {
    if (std::find(brains_.begin(), brains_.end(), brain) == brains_.end()) brains_.push_back(brain);
}

void CameraSystem::RemoveBrain(CameraBrain* brain) {
    std::erase(brains_, brain);
}

}  // namespace engine
