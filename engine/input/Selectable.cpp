/*
 * Keeps the selected flag, the selecting finger and the input system's list of selections in step.
 * State changes before each event is raised, so listeners see the new state and may call back in.
 */
#include "engine/input/Selectable.h"

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"

namespace engine {

bool Selectable::Select(Finger* finger) {
    if (_selected || !IsActiveAndEnabled()) return false;
    _selected = true;
    _finger = finger && finger->IsSet() ? finger : nullptr;
    Engine().GetSystem<InputSystem>().AddSelection(this);
    OnSelected.Invoke(finger);
    return true;
}

void Selectable::Deselect() {
    if (!_selected) return;
    _selected = false;
    _finger = nullptr;
    Engine().GetSystem<InputSystem>().RemoveSelection(this);
    OnDeselected.Invoke();
}

void Selectable::ReleaseFinger(Finger* finger) {
    // If finger 0 selected the object, finger 1 lifting changes nothing.
    if (!_selected || _finger != finger) return;
    _finger = nullptr;
    OnSelectUp.Invoke(finger);
    // A select-up listener may have deselected, or deselected and selected again.
    if (deselectOnUp && _selected && _finger == nullptr) Deselect();
}

void Selectable::OnDisable() {
    Deselect();
}

}  // namespace engine
