#pragma once
// LevelEndUIController: the level-end screen with a win panel and a fail panel. OnGameWin shows
// it with the win panel, OnGameLost with the fail panel; NextLevel and RestartLevel (bound to the
// panels' buttons) hide it and ask the game controller for the next or the same level. Hiding the
// screen hides both panels; showing it leaves them as they are.
//
// Two guards keep the flow in step with the player:
// - NextLevel and RestartLevel are ignored for the first buttonGuardDuration seconds (real time)
//   after the screen has shown, so the second tap of a double tap on the continue button, which
//   lands where the next-level button appears, cannot pass the win screen as well.
// - A newly loaded level (OnNewLevelLoaded) hides the screen: a level always begins at the
//   level-start screen, also when a debug reset or jump ended the run and loaded another level.
#include "engine/core/Object.h"
#include "template/ui/UIElement.h"

namespace engine {
class GameObject;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace TamberTemplate::UI {

class LevelEndUIController : public UIElement {
public:
    float buttonGuardDuration = 0.4f;  // editor; real seconds after showing in which taps are ignored

    // Base Initialize, then listens to the GameController field: OnGameLost -> LevelFailed,
    // OnGameWin -> LevelWin, OnNewLevelLoaded -> Deactivate.
    void Initialize() override;
    // Base SetActive; hiding also deactivates both panels; showing a hidden screen starts the
    // button guard.
    void SetActive(bool activate) override;
    // Base PrepareForBuild, then both panels deactivated.
    void PrepareForBuild() override;

    // Hides the screen, then IncreaseLevel (the controller refuses during a run, with its error).
    // Ignored (logged as info) while the button guard runs.
    void NextLevel();
    // Hides the screen, then ReloadLevel (likewise refused during a run; likewise guarded).
    void RestartLevel();
    // Shows the screen, then the win panel.
    void LevelWin();
    // Shows the screen, then the fail panel.
    void LevelFailed();

    static void Describe(engine::TypeBuilder<LevelEndUIController>& t);

private:
    // True (and logged) when a button action comes within the guard time after showing.
    bool IsGuarded(const char* action) const;
    static void SetPanelActive(const engine::Ref<engine::GameObject>& panel, bool active);

    engine::Ref<engine::GameObject> levelFailPanel;  // editor; shown on a loss
    engine::Ref<engine::GameObject> levelWinPanel;   // editor; shown on a win
    double _shownAt = -1.0;                          // unscaled time the screen last showed
};

}  // namespace TamberTemplate::UI
