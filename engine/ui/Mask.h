#pragma once
// Mask: clips the maskable graphics of its object's descendants to the object's rectangle, for
// drawing (a scissor rectangle in the draw list: the axis-aligned canvas bounds of the mask) and
// for hit tests (a finger outside the mask misses what it clips). Nested masks intersect.
// The mask's own graphic is drawn only when showMaskGraphic is set; it still takes part in hit
// tests. A disabled mask clips nothing.
#include <string>

#include "engine/core/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace engine::ui {

class Mask : public Component {
public:
    static void Describe(TypeBuilder<Mask>& t);
    std::string TypeName() const override { return "Mask"; }

    bool showMaskGraphic = true;  // editor

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace engine::ui
