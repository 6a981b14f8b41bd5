/*
 * Adds the maskable switch to the reflected fields inherited from Graphic.
 */
#include "engine/ui/MaskableGraphic.h"

#include "engine/reflect/TypeBuilder.h"

namespace engine::ui {

void MaskableGraphic::Describe(TypeBuilder<MaskableGraphic>& t) {
    t.Base<Graphic>();
    t.Field("maskable", &MaskableGraphic::maskable);
}

}  // namespace engine::ui
