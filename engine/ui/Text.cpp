/*
 * Names TextGraphic as the reflected base and registers no fields here.
 */
#include "engine/ui/Text.h"

#include "engine/reflect/TypeBuilder.h"

namespace engine::ui {

void Text::Describe(TypeBuilder<Text>& t) {
    t.Base<TextGraphic>();
}

}  // namespace engine::ui
