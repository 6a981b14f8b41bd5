#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine::ui {
namespace {
// Visits the enabled groups from `object` upwards until one ignores its parents.
template <class F>
void ForEachGroup(const GameObject& object, F&& visit) {
    for (const GameObject* go = &object; go; go = go->Parent()) {
        auto* group = go->GetComponent<CanvasGroup>();
        if (!group || !group->IsEnabled()) continue;
        visit(*group);
        if (group->ignoreParentGroups) return;
    }
}
}  // namespace

float CanvasGroup::AlphaAt(const GameObject& object) {
    float a = 1.0f;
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
