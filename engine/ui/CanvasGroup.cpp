/*
 * Combines the settings of the canvas groups from an object up to its topmost parent. The three
 * queries share one walk and differ only in how they fold the values; with no group they give 1 or
 * true. Groups enter themselves in their object's RectTransform, which spares the walk a component
 * search.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {
template <class F>
void CanvasGroup::ForEachGroup(const GameObject& object, F&& visit) {
    for (const GameObject* go = &object; go; go = go->Parent()) {
        const engine::ui::RectTransform* rect = RectTransform::Of(*go);
        // Only objects without a RectTransform need the slower search.
        CanvasGroup* group = rect ? rect->_parts.group : go->GetComponent<CanvasGroup>();
        // A disabled group is passed over before its ignoreParentGroups is read, so it cannot stop
        // the walk.
        if (!group || !group->IsEnabled()) continue;
        visit(*group);
        if (group->ignoreParentGroups) return;
    }
}

void CanvasGroup::Awake() {
    engine::ui::RectTransform* rect = RectTransform::Ensure(*gameObject());
    // The first group to wake keeps the entry; a second on the same object is not visited.
    if (!rect->_parts.group) rect->_parts.group = this;
}

void CanvasGroup::OnDestroy() {
    if (engine::ui::RectTransform* rect = RectTransform::Of(*gameObject());
        rect && rect->_parts.group == this)
        rect->_parts.group = nullptr;
}

float CanvasGroup::AlphaAt(const GameObject& object) {
    float a = 1.0f;
    // Clamped per group, so an alpha of 2 cannot make up for 0.5 elsewhere. Groups of 0.5 and 0.8
    // give 0.4.
    ForEachGroup(object, [&](const CanvasGroup& g) { a *= std::clamp(g.alpha, 0.0f, 1.0f); });
    return a;
}

bool CanvasGroup::InteractableAt(const GameObject& object) {
    bool yes = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { yes = yes && g.interactable; });
    return yes;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject& object) {
    bool yes = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { yes = yes && g.blocksRaycasts; });
    return yes;
}

void CanvasGroup::Describe(TypeBuilder<CanvasGroup>& t) {
    t.Field("alpha", &CanvasGroup::alpha);
    t.Field("interactable", &CanvasGroup::interactable);
    t.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    t.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

}  // namespace engine::ui
