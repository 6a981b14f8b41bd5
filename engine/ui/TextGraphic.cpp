/*
 * Registers the text component with the reflection builder, on top of what its MaskableGraphic
 * base registers: the public fields by name, plus SetText as a callable method.
 */
#include "engine/ui/TextGraphic.h"

#include "engine/reflect/TypeBuilder.h"

namespace engine::ui {

void TextGraphic::Describe(TypeBuilder<TextGraphic>& t) {
    t.Base<MaskableGraphic>();
    t.Field("text", &TextGraphic::text);
    t.Field("font", &TextGraphic::font);
    t.Field("fontName", &TextGraphic::fontName);
    t.Field("fontSize", &TextGraphic::fontSize);
    t.Field("alignment", &TextGraphic::alignment);
    t.Field("outlineColor", &TextGraphic::outlineColor);
    t.Field("outlineWidth", &TextGraphic::outlineWidth);
    t.Method("SetText", &TextGraphic::SetText);
}

}  // namespace engine::ui
