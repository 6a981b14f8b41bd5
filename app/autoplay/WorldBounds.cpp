/*
 * Measures colliders as world-aligned boxes and compares such boxes on the floor plane, leaving
 * height out of both comparisons.
 */
#include "app/autoplay/WorldBounds.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

namespace Nestwork::Autoplay {

WorldBounds WorldBounds::Of(const engine::Collider& collider) {
    const engine::Collider::WorldShape shape = collider.ComputeWorldShape();
    const glm::vec3 c = collider.WorldCenter();
    glm::vec3 half(shape.radius);
    if (shape.kind == engine::Collider::ShapeKind::Box) {
        const glm::mat3 r = glm::mat3_cast(collider.transform()->Rotation());
        half = glm::vec3(0.0f);
        // Adds up each rotated axis's reach: half extents (2, 1, 1) turned 90 degrees about y
        // become (1, 1, 2).
        for (int axis = 0; axis < 3; ++axis) half += glm::abs(r[axis]) * shape.halfExtents[axis];
    }
    return {c - half, c + half};
}

bool WorldBounds::OverlapsOnFloor(const WorldBounds& o, float margin) const {
    // Both boxes grow, so gaps under twice the margin count; at margin 0, touching edges do not.
    return min.x - margin < o.max.x + margin && o.min.x - margin < max.x + margin &&
           min.z - margin < o.max.z + margin && o.min.z - margin < max.z + margin;
}

bool WorldBounds::InsideOnFloor(const WorldBounds& o, float margin) const {
    return min.x >= o.min.x + margin && max.x <= o.max.x - margin && min.z >= o.min.z + margin &&
           max.z <= o.max.z - margin;
}

}  // namespace Nestwork::Autoplay
