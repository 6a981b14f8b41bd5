#pragma once
// LevelStartUIController: the level-start screen. Shown when a level has finished loading
// (OnNewLevelLoaded), hidden when a run starts (OnGameStarted). While shown, a touch that begins
// this frame as the first touch (index 0) starts the run; a touch already held does not, nor
// one that begins over a raycast-target UI graphic (a button on the screen, an open store).
//
// A level loaded while a run is already in progress (the game controller starts runs by itself
// and heard OnNewLevelLoaded first) does not show the screen: the run has begun without it.
#include "template/ui/UIElement.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace TamberTemplate::UI {

class LevelStartUIController : public UIElement {
public:
    // Base Initialize, then listens to GameController::Instance(): OnNewLevelLoaded shows the
    // screen, OnGameStarted hides it.
    void Initialize() override;

    static void Describe(engine::TypeBuilder<LevelStartUIController>& t);

protected:
    void Update() override;

private:
    void NewLevelLoaded();
};

}  // namespace TamberTemplate::UI
