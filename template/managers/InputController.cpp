/*
 * Lets finger-down detection work only between a level becoming ready and the run being won. Awake
 * finds the detector, switches it off and subscribes to the game controller; from then on the two
 * handlers do the switching through SetDetectorEnabled, which does nothing when no detector was
 * found.
 */
#include "template/managers/InputController.h"

#include "engine/input/FingerDownDetector.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "template/managers/GameController.h"

namespace TamberTemplate::Managers {

void InputController::Describe(engine::TypeBuilder<InputController>&) {}

engine::FingerDownDetector* InputController::FingerDownDetector() const {
    return _fingerDownDetector.Get();
}

void InputController::Awake() {
    Singleton<InputController>::Awake();
    // A duplicate leaves before subscribing, so its _gameController stays empty and OnDestroy has
    // nothing to remove.
    if (IsDuplicate()) return;
    _fingerDownDetector = GetComponent<engine::FingerDownDetector>();
    if (!_fingerDownDetector)
        engine::Log::Error(
            "InputController: there is no FingerDownDetector on its object; add one there for it to gate");
    SetDetectorEnabled(false);
    if (GameController* game = GameController::Instance()) {
        _gameController = game;
        game->OnGameWin.Add(this, &InputController::HandleGameWin);
        game->OnNewLevelLoaded.Add(this, &InputController::HandleNewLevelLoaded);
    }
}

void InputController::OnDestroy() {
    // The game controller may be destroyed first; its reference then yields null and the removal
    // is skipped.
    if (GameController* game = _gameController.Get()) {
        game->OnGameWin.Remove(this, &InputController::HandleGameWin);
        game->OnNewLevelLoaded.Remove(this, &InputController::HandleNewLevelLoaded);
    }
}

void InputController::SetDetectorEnabled(bool enabled) {
    if (engine::FingerDownDetector* detector = _fingerDownDetector.Get()) detector->SetEnabled(enabled);
}

void InputController::HandleGameWin() {
    SetDetectorEnabled(false);
}

void InputController::HandleNewLevelLoaded() {
    SetDetectorEnabled(true);
}

NESTWORK_REGISTER(r.Component<InputController>());

}  // namespace TamberTemplate::Managers
