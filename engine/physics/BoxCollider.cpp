#include "engine/physics/BoxCollider.h"

#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

Collider::WorldShape BoxCollider::ComputeWorldShape() const {
    WorldShape s;
    s.kind = ShapeKind::Box;
    s.halfExtents = glm::abs(size * transform()->LossyScale()) * 0.5f;
    return s;
}

void BoxCollider::Describe(TypeBuilder<BoxCollider>& t) {
    t.Field("isTrigger", &BoxCollider::isTrigger);
    t.Field("center", &BoxCollider::center);
    t.Field("size", &BoxCollider::size);
}

}  // namespace engine
