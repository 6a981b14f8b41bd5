/*
 * Declares TextGraphic as the reflected base of CanvasText, adding no fields.
 */
#include "engine/ui/CanvasText.h"

#include "engine/reflect/TypeBuilder.h"

namespace engine::ui {

void CanvasText::Describe(TypeBuilder<CanvasText>& t) {
    t.Base<TextGraphic>();
}

}  // namespace engine::ui
