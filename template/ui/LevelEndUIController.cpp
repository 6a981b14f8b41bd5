#include "template/ui/LevelEndUIController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"

namespace TamberTemplate::UI {

void LevelEndUIController::Describe(engine::TypeBuilder<LevelEndUIController>& t) {
    t.Base<UIElement>();
    t.Field("levelFailPanel", &LevelEndUIController::levelFailPanel, engine::FieldFlags::Private);
    t.Field("levelWinPanel", &LevelEndUIController::levelWinPanel, engine::FieldFlags::Private);
    t.Method("NextLevel", &LevelEndUIController::NextLevel);
    t.Method("RestartLevel", &LevelEndUIController::RestartLevel);
    t.Method("LevelWin", &LevelEndUIController::LevelWin);
    t.Method("LevelFailed", &LevelEndUIController::LevelFailed);
}

void LevelEndUIController::Initialize() {
    UIElement::Initialize();
    Managers::GameController* game = GameController.Get();
    if (!game) return;  // Request() has said there is none
    Listen(game, game->OnGameLost, [this] { LevelFailed(); });
    Listen(game, game->OnGameWin, [this] { LevelWin(); });
}

void LevelEndUIController::SetActive(bool activate) {
    UIElement::SetActive(activate);
    if (!isInitialized) return;  // the base refused and changed nothing
    if (!activate) {
        SetPanelActive(levelFailPanel, false);
        SetPanelActive(levelWinPanel, false);
    }
}

void LevelEndUIController::PrepareForBuild() {
    UIElement::PrepareForBuild();
    SetPanelActive(levelFailPanel, false);
    SetPanelActive(levelWinPanel, false);
}

void LevelEndUIController::NextLevel() {
    Deactivate();
    if (Managers::GameController* game = GameController.Get())
        game->IncreaseLevel();
    else
        engine::Log::Error(
            "LevelEndUIController: there is no GameController; the next level cannot be loaded");
}

void LevelEndUIController::RestartLevel() {
    Deactivate();
    if (Managers::GameController* game = GameController.Get())
        game->ReloadLevel();
    else
        engine::Log::Error("LevelEndUIController: there is no GameController; the level cannot be restarted");
}

void LevelEndUIController::LevelWin() {
    Activate();
    SetPanelActive(levelWinPanel, true);
}

void LevelEndUIController::LevelFailed() {
    Activate();
    SetPanelActive(levelFailPanel, true);
}

void LevelEndUIController::SetPanelActive(const engine::Ref<engine::GameObject>& panel, bool active) {
    if (engine::GameObject* go = panel.Get()) go->SetActive(active);
}

NESTWORK_REGISTER(r.Component<LevelEndUIController>());

}  // namespace TamberTemplate::UI
