#pragma once
// Image: a maskable graphic that draws a sprite (a texture asset, or a sprite looked up by name
// by the renderer) tinted by its colour; without a sprite it draws a plain rectangle of its colour.
#include <string>

#include "engine/assets/Texture.h"
#include "engine/core/Object.h"
#include "engine/ui/MaskableGraphic.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace engine::ui {

class Image : public MaskableGraphic {
public:
    static void Describe(TypeBuilder<Image>& t);
    std::string TypeName() const override { return "Image"; }

    Ref<Texture> sprite;          // editor; the texture drawn, or none
    std::string spriteName;       // editor; used when `sprite` is none (a sprite asset path or name)
    bool preserveAspect = false;  // editor; a hint for the renderer

    // True when either a texture or a sprite name is set.
    bool HasSprite() const { return static_cast<bool>(sprite) || !spriteName.empty(); }
};

}  // namespace engine::ui
