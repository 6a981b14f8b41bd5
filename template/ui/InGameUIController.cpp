/*
 * Switches the in-run screen on and off from the game controller's events and lets a bound button
 * end the run as a win. Initialize ties the screen to those events; PassLevel changes the run and
 * leaves the hiding to the OnGameWin listener.
 */
#include "template/ui/InGameUIController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "template/ui/ProgressBar.h"

namespace TamberTemplate::UI {

void InGameUIController::Describe(engine::TypeBuilder<InGameUIController>& t) {
    t.Base<UIElement>();
    t.Method("PassLevel", &InGameUIController::PassLevel);
}

void InGameUIController::Initialize() {
    UIElement::Initialize();
    Managers::GameController* game = GameController.Get();
    if (!game) return;  // Request() has said there is none
    Listen(game, game->OnGameStarted, [this] { Activate(); });
    Listen(game, game->OnGameLost, [this] { Deactivate(); });
    Listen(game, game->OnGameWin, [this] { Deactivate(); });
    // A run that began before the listeners were added has already raised its start event, so the
    // state is asked for once here.
    if (game->IsGameStarted()) Activate();
}

// The two steps are independent: without a bar the run is still won, with only a warning logged.
void InGameUIController::PassLevel() {
    if (ProgressBar* bar = engine::Engine::Current().FindObjectOfType<ProgressBar>())
        bar->ClearLayout();
    else
        engine::Log::Warning("InGameUIController: there is no progress bar (UINodeHolder) to clear");
    if (Managers::GameController* game = Managers::GameController::Instance())
        game->WinGame();
    else
        engine::Log::Error(
            "InGameUIController: there is no GameController in the scene; the level cannot be passed");
}

NESTWORK_REGISTER(r.Component<InGameUIController>());

}  // namespace TamberTemplate::UI
