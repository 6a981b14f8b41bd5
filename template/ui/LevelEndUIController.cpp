/*
 * Drives the level-end screen between the end of one run and the load of the next level. Win and
 * loss events show the screen and then one panel; the two button handlers pass the guard, hide the
 * screen and hand over to the game controller. Every change of visibility that reaches SetActive
 * keeps the panels and the guard's start time in step, so those are not handled at each caller.
 */
#include "template/ui/LevelEndUIController.h"

#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"

namespace TamberTemplate::UI {

void LevelEndUIController::Describe(engine::TypeBuilder<LevelEndUIController>& t) {
    t.Base<UIElement>();
    t.Field("levelFailPanel", &LevelEndUIController::levelFailPanel, engine::FieldFlags::Private);
    t.Field("levelWinPanel", &LevelEndUIController::levelWinPanel, engine::FieldFlags::Private);
    t.Field("buttonGuardDuration", &LevelEndUIController::buttonGuardDuration);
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
    Listen(game, game->OnNewLevelLoaded, [this] {
        // After NextLevel or RestartLevel the screen is already hidden, so this acts only when a
        // level arrives by another way.
        if (isActive) Deactivate();
    });
}

void LevelEndUIController::SetActive(bool activate) {
    // Read before the base call, which changes isActive; afterwards a fresh show could not be told
    // from a repeated one.
    const bool wasActive = isActive;
    UIElement::SetActive(activate);
    if (!isInitialized) return;  // the base refused and changed nothing
    // Only the change from hidden to shown starts the guard. Activating a screen that is already
    // up does not lengthen it.
    if (activate && !wasActive) _shownAt = Engine().Time().unscaledTime;
    if (!activate) {
        SetPanelActive(levelFailPanel, false);
        SetPanelActive(levelWinPanel, false);
    }
}

// Sets the panels directly, because SetActive leaves them untouched while the element is not
// initialised.
void LevelEndUIController::PrepareForBuild() {
    UIElement::PrepareForBuild();
    SetPanelActive(levelFailPanel, false);
    SetPanelActive(levelWinPanel, false);
}

// Measures in unscaled time, so a changed time scale does not stretch the guard. With the default
// 0.4 and a screen shown at 10.0, a tap at 10.3 gives 0.3 and is ignored, while one at 10.5 gives
// 0.5 and goes through. A negative _shownAt means the screen has not been shown yet, and nothing
// is guarded then.
bool LevelEndUIController::IsGuarded(const char* action) const {
    if (!isActive || _shownAt < 0.0) return false;
    const double since = Engine().Time().unscaledTime - _shownAt;
    if (since >= buttonGuardDuration) return false;
    engine::Log::Info(
        engine::Format("LevelEndUIController: {} ignored {:.2f} s after the screen showed (a tap "
                       "meant for the screen before)",
                       action, since));
    return true;
}

void LevelEndUIController::NextLevel() {
    if (IsGuarded("NextLevel")) return;
    // Hiding comes before the controller call, so the screen is already down when a new level is
    // announced. It also goes away when there is no controller and only the error follows.
    Deactivate();
    if (Managers::GameController* game = GameController.Get())
        game->IncreaseLevel();
    else
        engine::Log::Error(
            "LevelEndUIController: there is no GameController; the next level cannot be loaded");
}

void LevelEndUIController::RestartLevel() {
    if (IsGuarded("RestartLevel")) return;
    Deactivate();
    if (Managers::GameController* game = GameController.Get())
        game->ReloadLevel();
    else
        engine::Log::Error("LevelEndUIController: there is no GameController; the level cannot be restarted");
}

void LevelEndUIController::LevelWin() {
    // The screen goes first, since showing it does not choose a panel; the next line does that.
    Activate();
    SetPanelActive(levelWinPanel, true);
}

void LevelEndUIController::LevelFailed() {
    Activate();
    SetPanelActive(levelFailPanel, true);
}

// A reference that yields no object is skipped, so a screen may be set up with only one of the
// panels.
void LevelEndUIController::SetPanelActive(const engine::Ref<engine::GameObject>& panel, bool active) {
    if (engine::GameObject* go = panel.Get()) go->SetActive(active);
}

NESTWORK_REGISTER(r.Component<LevelEndUIController>());

}  // namespace TamberTemplate::UI
