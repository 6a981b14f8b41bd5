/*
 * Keeps the selected flag and the selecting finger in step with the input system's list of
 * selections. State is changed before listeners run, so they see the new state and may select or
 * deselect again.
 */
#include "engine/input/Selectable.h"

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"

namespace engine {

bool Selectable::Select(Finger* finger) {
    if (selected_ || !IsActiveAndEnabled()) return false;
    selected_ = true;
    finger_ = finger && finger->IsSet() ? finger : nullptr;
    Engine().GetSystem<InputSystem>().AddSelection(this);
    OnSelected.Invoke(finger);
    return true;
}

void Selectable::Deselect() {
    if (!selected_) return;
    selected_ = false;
    finger_ = nullptr;
    Engine().GetSystem<InputSystem>().RemoveSelection(this);
    OnDeselected.Invoke();
}

void Selectable::ReleaseFinger(Finger* finger) {
    // Only the finger that made the selection can release it; others are ignored.
    if (!selected_ || finger_ != finger) return;
    finger_ = nullptr;
    OnSelectUp.Invoke(finger);
    // A select-up listener may have deselected, or deselected and selected again.
    if (deselectOnUp && selected_ && finger_ == nullptr) Deselect();
}

void Selectable::OnDisable() {
    Deselect();
}

}  // namespace engine
