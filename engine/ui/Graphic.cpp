/*
 * Gives a UI graphic its rect, its canvas, its final colour and its answer to hit tests. Awake
 * ensures a RectTransform, caches it and claims its graphic slot; OnDestroy releases that slot.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

Color Multiply(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

void Graphic::Awake() {
    engine::ui::RectTransform* rect = RectTransform::Ensure(*gameObject());
    _rect = rect;
    // The first graphic keeps the slot. OnDestroy compares pointers, so a second graphic cannot
    // clear the entry of the first.
    if (!rect->_parts.graphic) rect->_parts.graphic = this;
}

void Graphic::OnDestroy() {
    if (engine::ui::RectTransform* rect = _rect.Get(); rect && rect->_parts.graphic == this)
        rect->_parts.graphic = nullptr;
}

engine::ui::RectTransform* Graphic::RectTransform() const {
    engine::ui::RectTransform* rect = _rect.Get();
    // With no cached rect, as before Awake, the object is searched instead.
    return rect ? rect : RectTransform::Of(*gameObject());
}

engine::ui::Canvas* Graphic::Canvas() const {
    const engine::ui::RectTransform* rect = RectTransform();
    return rect ? rect->RootCanvas() : nullptr;
}

float Graphic::GroupAlpha() const {
    return CanvasGroup::AlphaAt(*gameObject());
}

Color Graphic::DrawColor() const {
    Color c = Multiply(color, _tint);
    // Alphas multiply: colour 0.8, tint 0.5 and group 0.5 draw at 0.2.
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
