#pragma once
// LevelStartUIController: the level-start screen. Shown when a level has finished loading
// (OnNewLevelLoaded), hidden when a run starts (OnGameStarted). While shown, a touch that begins
// this frame as the first touch (index 0) starts the run; a touch already held does not, nor one
// that begins over a UI control that takes touches (a raycast target such as a button or panel).
//
// A touch meant for a control is not a start: one that begins over a button (a store or
// settings button on this screen, the debug panel) or over any UI graphic outside this screen
// (another panel on top) is left to that control. Touches on this screen's own texts and images,
// and on the scene, start the run.
//
// A level loaded while a run is already in progress (the game controller starts runs by itself
// and heard OnNewLevelLoaded first) does not show the screen: the run has begun without it.
#include <glm/glm.hpp>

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
    // True when a touch at this screen point (pixels, origin lower-left) belongs to a UI
    // control rather than to the start of the run.
    bool IsTouchForAControl(glm::vec2 screenPixels) const;
    // True when the object is one of this screen's own objects or lies below one of them.
    bool IsOwnObject(const engine::GameObject& object) const;
};

}  // namespace TamberTemplate::UI
