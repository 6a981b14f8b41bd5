/*
 * Holds the carried-money count and sets it back to 0 whenever the game controller reports a newly
 * loaded level, going through SetLevelMoney so that listeners hear about the reset too.
 */
#include "samples/idle/IdleGameManager.h"

#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "template/managers/GameController.h"

namespace Samples::Idle {

using TamberTemplate::Managers::GameController;

void IdleGameManager::SetLevelMoney(int value) {
    _levelMoney = value;
    // Raised even when the value is unchanged, and after the store, so a listener that reads
    // LevelMoney() gets the new amount.
    levelMoneyChanged.Raise(value);
}

void IdleGameManager::Start() {
    _gameController = GameController::Request();
    if (GameController* game = _gameController.Get())
        game->OnNewLevelLoaded.Add(this, &IdleGameManager::HandleNewLevelLoaded);
}

void IdleGameManager::OnDestroy() {
    if (GameController* game = _gameController.Get())
        game->OnNewLevelLoaded.Remove(this, &IdleGameManager::HandleNewLevelLoaded);
}

void IdleGameManager::HandleNewLevelLoaded() {
    SetLevelMoney(0);
}

void IdleGameManager::Describe(engine::TypeBuilder<IdleGameManager>&) {}

NESTWORK_REGISTER(r.Component<IdleGameManager>());

}  // namespace Samples::Idle
