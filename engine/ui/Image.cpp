/*
 * Registers the image's own fields for reflection, on top of those that MaskableGraphic and its
 * bases contribute.
 */
#include "engine/ui/Image.h"

#include "engine/reflect/TypeBuilder.h"

namespace engine::ui {

void Image::Describe(TypeBuilder<Image>& t) {
    t.Base<MaskableGraphic>();
    t.Field("sprite", &Image::sprite);
    t.Field("spriteName", &Image::spriteName);
    t.Field("preserveAspect", &Image::preserveAspect);
}

}  // namespace engine::ui
