#pragma once
// TutorialUIController: the screen shown during a run of a tutorial level (level data with
// hasTutorial). OnGameStarted shows it on such a level; OnGameWin hides it; a loss leaves it as
// it is.
#include "template/ui/UIElement.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace TamberTemplate::UI {

class TutorialUIController : public UIElement {
public:
    // Base Initialize, then listens to GameController::Instance(): OnGameWin hides the screen,
    // OnGameStarted shows it when the active level data has a tutorial.
    void Initialize() override;

    static void Describe(engine::TypeBuilder<TutorialUIController>& t);

private:
    void GameStarted();
};

}  // namespace TamberTemplate::UI
