#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

Collider::WorldShape SphereCollider::ComputeWorldShape() const {
    const glm::vec3 s = glm::abs(transform()->LossyScale());
    WorldShape w;
    w.kind = ShapeKind::Sphere;
    w.radius = std::abs(radius) * std::max({s.x, s.y, s.z});
    return w;
}

void SphereCollider::Describe(TypeBuilder<SphereCollider>& t) {
    t.Field("isTrigger", &SphereCollider::isTrigger);
    t.Field("center", &SphereCollider::center);
    t.Field("radius", &SphereCollider::radius);
}

}  // namespace engine
