#include "template/ui/UIManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "template/ui/UIElement.h"
// The swipe tutorial comes with the gameplay; until its header is there the manager finds none.
#if __has_include("template/ui/SwipeTutorial.h")
#include "template/ui/SwipeTutorial.h"
#define NESTWORK_HAS_SWIPE_TUTORIAL 1
#endif

namespace TamberTemplate::UI {

void UIManager::Describe(engine::TypeBuilder<UIManager>& t) {
    t.Field("mainCanvas", &UIManager::mainCanvas, engine::FieldFlags::Public | engine::FieldFlags::Transient);
#ifdef NESTWORK_HAS_SWIPE_TUTORIAL
    t.Field("swipeTutorial", &UIManager::swipeTutorial,
            engine::FieldFlags::Public | engine::FieldFlags::Transient);
#endif
}

engine::ui::RectTransform* UIManager::RectTransform() const {
    return engine::ui::RectTransform::Of(*gameObject());
}

void UIManager::Start() {
    engine::GameObject* self = gameObject();
    // Collected first: an element's Initialize may change the hierarchy it is part of.
    std::vector<engine::GameObject*> children;
    for (int i = 0; i < self->ChildCount(); ++i) children.push_back(self->Child(i));
    for (engine::GameObject* child : children)
        if (UIElement* element = child->GetComponent<UIElement>()) element->Initialize();
#ifdef NESTWORK_HAS_SWIPE_TUTORIAL
    swipeTutorial = GetComponentInChildren<SwipeTutorial>(false);
#endif
    mainCanvas = GetComponent<engine::ui::Canvas>();
}

NESTWORK_REGISTER(r.Component<UIManager>());

}  // namespace TamberTemplate::UI
