#pragma once
// CameraSystem: the Late-phase step of virtual cameras and brains.
//
// Late phase (frame step 9, after every LateUpdate): first every enabled virtual camera places
// its transform by its stages (in enable order), then every enabled brain chooses and blends.
// Virtual cameras and brains register themselves in OnEnable and leave in OnDisable.
#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

class VirtualCamera;
class CameraBrain;

class CameraSystem : public System {
public:
    explicit CameraSystem(engine::Engine& engine);

    int Priority() const override { return 0; }
    void Late() override;

    // Enabled virtual cameras on active objects, in enable order.
    const std::vector<VirtualCamera*>& VirtualCameras() const { return _virtualCameras; }

    // Registration, called by the components; Add returns the enable serial of the camera.
    uint64_t AddVirtualCamera(VirtualCamera* camera);
    void RemoveVirtualCamera(VirtualCamera* camera);
    void AddBrain(CameraBrain* brain);
    void RemoveBrain(CameraBrain* brain);

private:
    engine::Engine& _engine;
    std::vector<VirtualCamera*> _virtualCameras;
    std::vector<CameraBrain*> _brains;
    std::vector<VirtualCamera*> _camerasCopy;  // Late's copies, storage kept between frames
    std::vector<CameraBrain*> _brainsCopy;
    uint64_t _nextSerial = 1;
};

}  // namespace engine
