#include "engine/ui/Mask.h"

#include "engine/reflect/TypeBuilder.h"

namespace engine::ui {

void Mask::Describe(TypeBuilder<Mask>& t) { t.Field("showMaskGraphic", &Mask::showMaskGraphic); }

}  // namespace engine::ui
