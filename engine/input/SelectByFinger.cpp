/*
 * Turns finger-down notifications into selections: the handler drops touches over the UI,
 * PickSelectable casts the ray, and SelectUnder applies the deselect rules and records what it
 * selected in _selected. That list may hold entries since deselected elsewhere or destroyed, so
 * code walking it checks each one. OnDisable ends the subscription but leaves current selections
 * alone.
 */
#include "engine/input/SelectByFinger.h"
#include <fmt/format.h>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Selectable.h"

namespace engine {

void SelectByFinger::OnEnable() {
    Engine().GetSystem<InputSystem>().onFingerDown.Add(this, &SelectByFinger::HandleFingerDown);
}

void SelectByFinger::OnDisable() {
    Engine().GetSystem<InputSystem>().onFingerDown.Remove(this, &SelectByFinger::HandleFingerDown);
}

void SelectByFinger::HandleFingerDown(Finger* finger) {
    if (ignoreStartedOverGui && finger->StartedOverGui()) return;
    SelectUnder(finger);
}

Selectable* SelectByFinger::PickSelectable(glm::vec2 screen) {
    Camera* cam = camera ? camera.Get() : Camera::Main();
    if (!cam) {
        if (!_warnedNoCamera)
            Log::Warning(
                fmt::format("SelectByFinger on \"{}\": no camera to pick with; tag a camera \"MainCamera\" "
                            "or set the rule's camera",
                            gameObject()->Name()));
        _warnedNoCamera = true;
        return nullptr;
    }
    // Finding a camera re-arms the warning, so it is logged once per stretch without one, not at
    // every touch.
    _warnedNoCamera = false;
    InputSystem& input = Engine().GetSystem<InputSystem>();
    PickHit hit;
    if (!input.Pick(cam->ScreenPointToRay(screen), maxDistance, layerMask, hit) || !hit.object)
        return nullptr;
    Selectable* s = hit.object->GetComponentInParent<Selectable>();
    return s && s->IsActiveAndEnabled() ? s : nullptr;
}

void SelectByFinger::SelectUnder(Finger* finger) {
    Selectable* picked = PickSelectable(finger->ScreenPosition());
    if (!picked) {
        if (deselectWithNothing) DeselectAll();
        return;
    }
    // Tested before DeselectAll, or a second finger on a selected object would deselect it and
    // select it again, raising both events.
    if (picked->IsSelected()) return;
    if (deselectOthersOnSelect) DeselectAll();
    std::erase_if(_selected, [](const Ref<Selectable>& r) { return !r || !r->IsSelected(); });
    if (picked->Select(finger)) _selected.push_back(Ref<Selectable>(picked));
}

void SelectByFinger::DeselectAll() {
    // The list is emptied before any event goes out: an OnDeselected listener may call back into
    // this rule and change _selected during the loop.
    const std::vector<Ref<Selectable>> selected = std::move(_selected);
    _selected.clear();
    for (const Ref<Selectable>& r : selected)
        if (Selectable* s = r.Get()) s->Deselect();
}

}  // namespace engine
