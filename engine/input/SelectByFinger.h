#pragma once
// SelectByFinger: the picking rule of the touch-input layer. When a finger touches down (touch
// dispatch, frame step 5, while the gate is open), a ray from the camera through the finger is
// cast with the input system's picker (the physics ray cast); the Selectable on the hit
// collider's object, or else on its nearest parent, is selected with that finger. The selection
// ends as the Selectable says (select-up when the finger lifts, deselect per deselectOnUp).
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Camera;
class Finger;
class Selectable;
template <class T>
class TypeBuilder;

class SelectByFinger : public Component {
public:
    Ref<Camera> camera;                  // none: the main camera
    int layerMask = -1;                  // layers the ray may hit, bit per layer (-1: all)
    float maxDistance = 10000.0f;        // world units
    bool ignoreStartedOverGui = true;    // fingers that touched down over the UI pick nothing
    bool deselectOthersOnSelect = true;  // a new selection deselects what this rule selected before
    bool deselectWithNothing = false;    // a finger that picks nothing deselects what this rule selected

    // The enabled Selectable under a screen point (pixels), or nullptr.
    Selectable* PickSelectable(glm::vec2 screen);
    // Picks under the finger and selects with it (what a finger down does).
    void SelectUnder(Finger* finger);
    // Deselects everything this rule has selected.
    void DeselectAll();

    static void Describe(TypeBuilder<SelectByFinger>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleFingerDown(Finger* finger);

    std::vector<Ref<Selectable>> _selected;
    bool _warnedNoCamera = false;
};

}  // namespace engine
