#pragma once
// SphereCollider: a sphere of `radius` around `center`. As in common engines the radius is
// scaled by the largest absolute component of the transform's lossy scale (a sphere stays a
// sphere under non-uniform scale).
#include "engine/physics/Collider.h"

namespace engine {

template <class T>
class TypeBuilder;

class SphereCollider : public Collider {
public:
    // Radius in the object's local units (default 0.5).
    float radius = 0.5f;

    ShapeKind Kind() const override { return ShapeKind::Sphere; }
    glm::vec3 LocalSize() const override { return glm::vec3(radius, 0.0f, 0.0f); }

    static void Describe(TypeBuilder<SphereCollider>& t);
};

}  // namespace engine
