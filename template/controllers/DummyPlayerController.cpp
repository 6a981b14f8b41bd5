/*
 * Forwards button presses to the game controller and the level manager. Start fetches both once,
 * and each method reads its reference again when called; without a game controller none of them
 * does anything. Describe registers the methods under the names that buttons in data bind to, so
 * renaming one there breaks its bindings.
 */
#include "template/controllers/DummyPlayerController.h"

#include "engine/core/Engine.h"
#include "engine/prefs/Preferences.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "template/data/LevelData.h"
#include "template/managers/GameController.h"
#include "template/managers/LevelManager.h"

namespace TamberTemplate::Controllers {

void DummyPlayerController::Describe(engine::TypeBuilder<DummyPlayerController>& t) {
    t.Method("StartGame", &DummyPlayerController::StartGame);
    t.Method("WinGame", &DummyPlayerController::WinGame);
    t.Method("LostGame", &DummyPlayerController::LostGame);
    t.Method("LoadLevel", &DummyPlayerController::LoadLevel);
}

void DummyPlayerController::Start() {
    _gameController = Managers::GameController::Request();
    _levelManager = Managers::LevelManager::Request();
}

void DummyPlayerController::StartGame() {
    if (Managers::GameController* game = _gameController.Get()) game->StartGame();
}

void DummyPlayerController::WinGame() {
    Managers::GameController* game = _gameController.Get();
    if (!game) return;
    // The win and its money are saved as one unit (see GameController).
    engine::Preferences::Transaction win(Engine().Prefs(), "Winning the level with its price");
    game->WinGame();
    Managers::LevelManager* levels = _levelManager.Get();
    // The price is paid only in single-scene mode and with active level data at hand; otherwise
    // the win is still committed, without money.
    if (levels && levels->Mode == Managers::ManagerOptions::SingleScene)
        if (Data::LevelData* data = levels->ActiveLevelData()) game->EarnMoney(data->price);
    win.Commit();
}

void DummyPlayerController::LostGame() {
    if (Managers::GameController* game = _gameController.Get()) game->LostGame();
}

void DummyPlayerController::LoadLevel() {
    Managers::GameController* game = _gameController.Get();
    Managers::LevelManager* levels = _levelManager.Get();
    // A run in progress keeps its level: the load is refused until the run is over, and also when
    // either manager is missing.
    if (!game || !levels || game->IsGameStarted()) return;
    levels->LoadLevel(game->Level());
}

NESTWORK_REGISTER(r.Component<DummyPlayerController>());

}  // namespace TamberTemplate::Controllers
