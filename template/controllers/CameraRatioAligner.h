#pragma once
// CameraRatioAligner: on a virtual camera's object, lets the view follow only a fraction of its
// target's sideways (world x) travel since the run started.
//
// At every run start (OnGameStarted) it takes the virtual camera on its object; the camera must
// follow and look at the same target (else an error is logged and the aligner removes itself).
// While the run lasts, every frame: v = (aim.x - x at run start) x (ratio - 1) becomes the x of
// both the body stage's follow offset and the aim stage's tracked-object offset. ratio 1 follows
// fully (v = 0), 0 keeps the view where it was.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
class VirtualCamera;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace TamberTemplate::Managers {
class GameController;
}

namespace TamberTemplate::Controllers {

class CameraRatioAligner : public engine::Component {
public:
    float ratio = 1.0f;                  // fraction of the target's x travel that the view follows
    engine::Ref<engine::Transform> aim;  // the tracked target (replaced at each run start)

    // Replaces the tracked target.
    void SetAim(engine::Transform* target);

    static void Describe(engine::TypeBuilder<CameraRatioAligner>& t);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void HandleGameStarted();

    engine::Ref<engine::VirtualCamera> _camera;
    float _initialX = 0.0f;
    engine::Ref<Managers::GameController> _gameController;
    bool _removed = false;
};

}  // namespace TamberTemplate::Controllers
