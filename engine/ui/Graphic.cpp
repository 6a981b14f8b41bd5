#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

void Graphic::Awake() {
    if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const {
    const RectTransform* rect = rectTransform();
    return rect ? rect->RootCanvas() : nullptr;
}

float Graphic::GroupAlpha() const { return CanvasGroup::AlphaAt(*gameObject()); }

Color Graphic::DrawColor() const {
    Color c = Multiply(color, tint_);
    c.a *= GroupAlpha();
    return c;
}

bool Graphic::IsRaycastable() const {
    return raycastTarget && IsActiveAndEnabled() && CanvasGroup::BlocksRaycastsAt(*gameObject());
}

void Graphic::Describe(TypeBuilder<Graphic>& t) {
    t.Field("color", &Graphic::color);
    t.Field("raycastTarget", &Graphic::raycastTarget);
    t.Method("SetAlpha", &Graphic::SetAlpha);
}

}  // namespace engine::ui
