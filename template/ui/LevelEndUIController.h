#pragma once
// LevelEndUIController: the level-end screen with a win panel and a fail panel. OnGameWin shows
// it with the win panel, OnGameLost with the fail panel; NextLevel and RestartLevel (bound to the
// panels' buttons) hide it and ask the game controller for the next or the same level. Hiding the
// screen hides both panels; showing it leaves them as they are.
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
    // Base Initialize, then listens to the GameController field: OnGameLost -> LevelFailed,
    // OnGameWin -> LevelWin.
    void Initialize() override;
    // Base SetActive; hiding also deactivates both panels.
    void SetActive(bool activate) override;
    // Base PrepareForBuild, then both panels deactivated.
    void PrepareForBuild() override;

    // Hides the screen, then IncreaseLevel (the controller refuses during a run, with its error).
    void NextLevel();
    // Hides the screen, then ReloadLevel (likewise refused during a run).
    void RestartLevel();
    // Shows the screen, then the win panel.
    void LevelWin();
    // Shows the screen, then the fail panel.
    void LevelFailed();

    static void Describe(engine::TypeBuilder<LevelEndUIController>& t);

private:
    static void SetPanelActive(const engine::Ref<engine::GameObject>& panel, bool active);

    engine::Ref<engine::GameObject> levelFailPanel;  // editor; shown on a loss
    engine::Ref<engine::GameObject> levelWinPanel;   // editor; shown on a win
};

}  // namespace TamberTemplate::UI
