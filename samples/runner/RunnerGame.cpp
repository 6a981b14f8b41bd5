/*
 * Keeps a money total and raises levelMoneyChanged with the new total after each accepted change.
 * Start ties the reset to the game controller's new-level notification, and OnDestroy removes that
 * listener, because its lambda captures this.
 */
#include "samples/runner/RunnerGame.h"

#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "template/managers/GameController.h"

namespace Samples::Runner {

void RunnerGame::Start() {
    // A duplicate never subscribes, so its listener id stays 0 and OnDestroy has nothing to
    // remove.
    if (IsDuplicate()) return;
    if (TamberTemplate::Managers::GameController* game =
            TamberTemplate::Managers::GameController::Instance()) {
        _gameController = game;
        _newLevelListener = game->OnNewLevelLoaded.Add([this] { ResetLevelMoney(); });
    }
}

void RunnerGame::OnDestroy() {
    if (auto* game = _gameController.Get(); game && _newLevelListener)
        game->OnNewLevelLoaded.Remove(_newLevelListener);
    _newLevelListener = 0;
}

void RunnerGame::AddLevelMoney(int amount) {
    // Zero is dropped as well, so listeners are not told of a total that did not change.
    if (amount <= 0) return;
    _levelMoney += amount;
    levelMoneyChanged.Raise(_levelMoney);
}

void RunnerGame::ResetLevelMoney() {
    _levelMoney = 0;
    levelMoneyChanged.Raise(_levelMoney);
}

void RunnerGame::Describe(engine::TypeBuilder<RunnerGame>& t) {
    t.Field("_levelMoney", &RunnerGame::_levelMoney,
            static_cast<engine::FieldFlags>(engine::FieldFlags::Private | engine::FieldFlags::Transient));
    t.Method("AddLevelMoney", &RunnerGame::AddLevelMoney);
    t.Method("ResetLevelMoney", &RunnerGame::ResetLevelMoney);
}

NESTWORK_REGISTER(r.Component<RunnerGame>());

}  // namespace Samples::Runner
