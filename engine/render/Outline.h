#pragma once
// Outline: draws a coloured outline around the meshes of its object and its children.
//
// The renderer draws it as an inverted hull: each mesh again, front faces culled, pushed out
// along its normals by outlineWidth pixels. A colour with alpha 0 draws nothing.
#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

template <class T>
class TypeBuilder;

class Outline : public Component {
public:
    Color outlineColor = Color::White();
    float outlineWidth = 2.0f;  // pixels of the screen, usually 1..10

    // Shortcuts of the fields.
    const Color& OutlineColor() const { return outlineColor; }
    void SetOutlineColor(const Color& c) { outlineColor = c; }

    static void Describe(TypeBuilder<Outline>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
