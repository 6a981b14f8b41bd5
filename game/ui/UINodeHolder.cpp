/*
 * Builds and updates a bar whose state lives in its child objects rather than in a list.
 * SetCapacity clears and refills it; SetProgress then marks children by position and derives
 * completion from the nodes themselves. Each pass over the direct children asks IsButtonObject,
 * since the continue button may sit among them.
 */
#include "game/ui/UINodeHolder.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "game/ui/UINode.h"

namespace Nestwork {

void UINodeHolder::Awake() {
    Singleton::Awake();
    // A second holder stops here, before it can hide the continue button.
    if (IsDuplicate()) return;
    _gridLayoutGroup = GetComponent<engine::ui::GridLayoutGroup>();
    SetButtonShown(false);
}

bool UINodeHolder::IsButtonObject(const engine::GameObject* child) const {
    const engine::ui::Button* button = continueButton.Get();
    if (!button) return false;
    const engine::Transform* t = button->transform();
    // True for the button itself and for a child that contains it, so clearing the bar cannot take
    // the button along with a wrapper object.
    return t == child->transform() || t->IsChildOf(child->transform());
}

void UINodeHolder::SetButtonShown(bool shown) {
    if (engine::ui::Button* button = continueButton.Get()) button->gameObject()->SetActive(shown);
}

void UINodeHolder::ClearLayout() {
    SetButtonShown(false);
    const int n = gameObject()->ChildCount();
    // Destruction is deferred, so the indices and the count read above stay valid through the
    // loop.
    for (int i = 0; i < n; ++i) {
        engine::GameObject* child = gameObject()->Child(i);
        if (!IsButtonObject(child)) engine::Destroy(child);
    }
}

void UINodeHolder::SetCapacity(int capacity) {
    ClearLayout();
    engine::Template* prefab = nodePrefab.Get();
    // A capacity of zero or less needs no template and passes as a plain clear.
    if (capacity > 0 && !prefab) {
        engine::Log::Error("UINodeHolder.SetCapacity: nodePrefab is not set; the progress bar stays empty");
        return;
    }
    engine::GameObject* parent = _gridLayoutGroup ? _gridLayoutGroup->gameObject() : gameObject();
    for (int i = 0; i < capacity; ++i) {
        engine::GameObject* nodeObject = engine::Instantiate(*prefab, parent);
        if (!nodeObject) continue;
        UINode* node = nodeObject->GetComponent<UINode>();
        if (!node) node = nodeObject->AddComponent<UINode>();
        node->SetComplete(false);
    }
}

void UINodeHolder::SetProgress(int index, bool& isCompleted) {
    const int n = gameObject()->ChildCount();
    int position = 0;
    for (int i = 0; i < n; ++i) {
        engine::GameObject* child = gameObject()->Child(i);
        if (IsButtonObject(child)) continue;
        // With four nodes and index 1, positions 0 and 1 become complete and 2 and 3 do not; index
        // -1 completes none.
        if (UINode* node = child->GetComponent<UINode>()) node->SetComplete(position <= index);
        ++position;
    }
    // A bar without active nodes counts as completed, because only an active incomplete node can
    // clear the flag.
    isCompleted = true;
    for (UINode* node : GetComponentsInChildren<UINode>())
        if (node->IsActiveAndEnabled() && !node->isComplete()) {
            isCompleted = false;
            break;
        }
    SetButtonShown(isCompleted);
}

int UINodeHolder::NodeCount() const {
    int count = 0;
    for (int i = 0; i < gameObject()->ChildCount(); ++i)
        if (!IsButtonObject(gameObject()->Child(i))) ++count;
    return count;
}

void UINodeHolder::Describe(engine::TypeBuilder<UINodeHolder>& t) {
    t.Field("nodePrefab", &UINodeHolder::nodePrefab, engine::FieldFlags::Private);
    t.Field("continueButton", &UINodeHolder::continueButton, engine::FieldFlags::Private);
    t.Method("ClearLayout", &UINodeHolder::ClearLayout);
    t.Method("SetCapacity", &UINodeHolder::SetCapacity);
}

NESTWORK_REGISTER(r.Component<UINodeHolder>());

}  // namespace Nestwork
