#pragma once
// MaskableGraphic: a graphic that an enabled Mask above clips to the mask's rectangle (when
// `maskable` is set). Images and canvas texts are maskable graphics.
#include "engine/ui/Graphic.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace engine::ui {

class MaskableGraphic : public Graphic {
public:
    static void Describe(TypeBuilder<MaskableGraphic>& t);
    bool maskable = true;  // editor

    bool IsMaskable() const override { return maskable; }
};

}  // namespace engine::ui
