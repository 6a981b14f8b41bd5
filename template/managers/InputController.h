#pragma once
// InputController: gates the finger-down detector on its own object to the level flow. At
// creation it switches the detector off; the game controller's OnGameWin switches it off again
// and OnNewLevelLoaded switches it on. It leaves those notifications when destroyed.
#include "engine/core/Object.h"
#include "template/managers/Singleton.h"

namespace engine {
class FingerDownDetector;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace TamberTemplate::Managers {

class GameController;

class InputController : public Singleton<InputController> {
public:
    // The detector gated (the FingerDownDetector on this object), or nullptr.
    engine::FingerDownDetector* FingerDownDetector() const;

    static void Describe(engine::TypeBuilder<InputController>& t);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void SetDetectorEnabled(bool enabled);
    void HandleGameWin();
    void HandleNewLevelLoaded();

    engine::Ref<engine::FingerDownDetector> _fingerDownDetector;
    engine::Ref<GameController> _gameController;
};

}  // namespace TamberTemplate::Managers
