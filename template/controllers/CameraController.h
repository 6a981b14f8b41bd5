#pragma once
// CameraController: switches the game's views by CameraStatus. Every entry of virtualCameras
// names one virtual camera with a status (several entries may share one); SetCameraStatus gives
// the cameras of that status ACTIVE_VALUE priority and every other camera PASSIVE_VALUE, so the
// camera brain makes one of them live and blends to it.
//
// Before its first frame it switches to StartCamera, takes the main camera and its brain, and
// switches back to StartCamera at every OnNewLevelLoaded of the game controller (each level
// opens on the start view until its run switches to the vehicle view).
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Object.h"
#include "template/controllers/CameraStatus.h"
#include "template/managers/Singleton.h"

namespace engine {
class Camera;
class CameraBrain;
class Transform;
class VirtualCamera;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace TamberTemplate::Managers {
class GameController;
}

namespace TamberTemplate::Controllers {

class CameraController : public Managers::Singleton<CameraController> {
public:
    static constexpr int ACTIVE_VALUE = 10;  // priority of the cameras of the current status
    static constexpr int PASSIVE_VALUE = 1;  // priority of every other camera

    // One view: a virtual camera and the status that shows it.
    struct VirtualCamera {
        CameraStatus cameraStatus = CameraStatus::StartCamera;
        engine::Ref<engine::VirtualCamera> camera;
        static void Describe(engine::TypeBuilder<VirtualCamera>& t);
    };

    std::vector<VirtualCamera> virtualCameras;  // every view; entries without a camera are skipped
    engine::Ref<engine::CameraBrain> brain;     // the brain on the main camera (set before the first frame)

    // The status last switched to.
    CameraStatus CurrentStatus() const { return _currentStatus; }
    // The main camera taken before the first frame, or nullptr.
    engine::Camera* MainCamera() const;

    // Cameras of `status` get ACTIVE_VALUE, all others PASSIVE_VALUE; then CurrentStatus = status.
    void SetCameraStatus(CameraStatus status);
    // SetCameraStatus(status), and the brain shows that view at the next late phase without a
    // blend (a level created behind the curtain opens on its start view, not on a fly-over).
    void CutToCameraStatus(CameraStatus status);
    // Every camera of `status` follows / looks at `target` (nullptr clears).
    void SetFollowTarget(CameraStatus status, engine::Transform* target);
    void SetLookAtTarget(CameraStatus status, engine::Transform* target);

    // True when the world point projects strictly inside the screen through the main camera
    // (0 < x < width and 0 < y < height in pixels; depth is not tested); false without one.
    static bool IsPositionInCameraField(const glm::vec3& worldPos);

    static void Describe(engine::TypeBuilder<CameraController>& t);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void HandleNewLevelLoaded();

    CameraStatus _currentStatus = CameraStatus::StartCamera;
    engine::Ref<engine::Camera> _mainCamera;
    engine::Ref<Managers::GameController> _gameController;  // the one listened to
};

}  // namespace TamberTemplate::Controllers
