#pragma once
// WorldText: text placed in the 3D world (not on a canvas): drawn by the renderer at its
// object's Transform, facing the Transform's forward axis, inside a box of `size` world units
// centred on the object. Drawn depth-tested after the opaque meshes, or (overMeshes) over them,
// so that nothing standing in front of it hides it. It is not a Graphic: the UI neither lays it out, draws it nor hits it.
#include <glm/glm.hpp>
#include <string>

#include "engine/assets/Font.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/TextAnchor.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace engine::ui {

class WorldText : public Component {
public:
    static void Describe(TypeBuilder<WorldText>& t);
    std::string TypeName() const override { return "WorldText"; }

    std::string text;                              // editor
    Ref<Font> font;                                // editor; none: the font named by fontName
    std::string fontName = "DejaVuSans";           // editor
    float fontSize = 36.0f;                        // editor; points, 10 points = 1 world unit
    TextAnchor alignment = TextAnchor::UpperLeft;  // editor
    Color color = Color::White();                  // editor
    glm::vec2 size{20.0f, 5.0f};                   // editor; world units of the text box
    bool overMeshes = false;                       // editor; drawn over every mesh, never hidden

    const std::string& GetText() const { return text; }
    void SetText(std::string value) { text = std::move(value); }

    // Joins / leaves the renderer's list of world texts to draw.
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine::ui
