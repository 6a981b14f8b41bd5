#pragma once
// CanvasGroup: alpha, interactivity and hit-test blocking for a whole UI subtree (screens fade
// through it).
//
// The values of all enabled groups on the object and its parents combine: alphas multiply,
// interactable and blocksRaycasts are and-ed. A group with ignoreParentGroups stops the walk
// upwards after itself.
#include <string>

#include "engine/core/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace engine::ui {

class CanvasGroup : public Component {
public:
    static void Describe(TypeBuilder<CanvasGroup>& t);
    std::string TypeName() const override { return "CanvasGroup"; }

    float alpha = 1.0f;               // editor; 0..1
    bool interactable = true;         // editor; buttons below react to fingers
    bool blocksRaycasts = true;       // editor; graphics below can be hit
    bool ignoreParentGroups = false;  // editor

    // Combined values of the groups on `object` and above it.
    static float AlphaAt(const GameObject& object);
    static bool InteractableAt(const GameObject& object);
    static bool BlocksRaycastsAt(const GameObject& object);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Visits the enabled groups from `object` upwards until one ignores its parents.
    template <class F>
    static void ForEachGroup(const GameObject& object, F&& visit);
};

}  // namespace engine::ui
