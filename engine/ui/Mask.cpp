/*
 * Enters the mask in its object's RectTransform, adding one if needed, and withdraws it on
 * destruction.
 */
#include "engine/ui/Mask.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Mask::Awake() {
    engine::ui::RectTransform* rect = RectTransform::Ensure(*gameObject());
    if (!rect->_parts.mask) rect->_parts.mask = this;
}

void Mask::OnDestroy() {
    // A second mask on the object never got the slot, so it must not clear it.
    if (engine::ui::RectTransform* rect = RectTransform::Of(*gameObject()); rect && rect->_parts.mask == this)
        rect->_parts.mask = nullptr;
}

void Mask::Describe(TypeBuilder<Mask>& t) {
    t.Field("showMaskGraphic", &Mask::showMaskGraphic);
}

}  // namespace engine::ui
