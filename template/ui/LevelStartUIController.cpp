#include "template/ui/LevelStartUIController.h"

#include "engine/input/Input.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/UISystem.h"

namespace TamberTemplate::UI {

void LevelStartUIController::Describe(engine::TypeBuilder<LevelStartUIController>& t) {
    t.Base<UIElement>();
}

void LevelStartUIController::Initialize() {
    UIElement::Initialize();
    Managers::GameController* game = Managers::GameController::Instance();
    if (!game) return;
    Listen(game, game->OnNewLevelLoaded, [this] { NewLevelLoaded(); });
    Listen(game, game->OnGameStarted, [this] { Deactivate(); });
}

void LevelStartUIController::NewLevelLoaded() {
    Managers::GameController* game = Managers::GameController::Instance();
    if (game && game->IsGameStarted()) return;
    Activate();
}

void LevelStartUIController::Update() {
    if (!isActive || engine::Input::TouchCount() < 1) return;
    const engine::Touch touch = engine::Input::GetTouch(0);
    if (touch.phase != engine::TouchPhase::Began) return;
    // A touch on a control of the screen (the store button, an open store) is not a start.
    if (engine::ui::IsPointerOverUI(touch.position)) return;
    if (Managers::GameController* game = Managers::GameController::Instance()) game->StartGame();
}

NESTWORK_REGISTER(r.Component<LevelStartUIController>());

}  // namespace TamberTemplate::UI
