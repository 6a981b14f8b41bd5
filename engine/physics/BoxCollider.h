#pragma once
// BoxCollider: an oriented box, `size` in the object's local units around `center`.
#include "engine/physics/Collider.h"

namespace engine {

template <class T>
class TypeBuilder;

class BoxCollider : public Collider {
public:
    // Full edge lengths along the local axes, before the transform's scale (default 1, 1, 1).
    glm::vec3 size{1.0f};

    ShapeKind Kind() const override { return ShapeKind::Box; }
    glm::vec3 LocalSize() const override { return size; }

    static void Describe(TypeBuilder<BoxCollider>& t);
};

}  // namespace engine
