/*
 * Forwards button presses to the game controller and level manager, which Start looks up once and
 * keeps. The four actions are registered as methods so that data can bind to them by name, which
 * makes those names part of the data format.
 */
#include "template/controllers/DummyPlayerController.h"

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
    game->WinGame();
    Managers::LevelManager* levels = _levelManager.Get();
    // Outside single-scene mode the method ends here, with the win reported and no money earned by
    // this call.
    if (!levels || levels->Mode != Managers::ManagerOptions::SingleScene) return;
    // No active level data means no payment.
    if (Data::LevelData* data = levels->ActiveLevelData()) game->EarnMoney(data->price);
}

void DummyPlayerController::LostGame() {
    if (Managers::GameController* game = _gameController.Get()) game->LostGame();
}

void DummyPlayerController::LoadLevel() {
    Managers::GameController* game = _gameController.Get();
    Managers::LevelManager* levels = _levelManager.Get();
    // Refuses during a run, so a button press can't replace the level being played.
    if (!game || !levels || game->IsGameStarted()) return;
    levels->LoadLevel(game->Level());
}

NESTWORK_REGISTER(r.Component<DummyPlayerController>());

}  // namespace TamberTemplate::Controllers
