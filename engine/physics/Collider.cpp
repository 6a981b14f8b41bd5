/*
 * Ties a collider's registration to its enabled state and derives its world-space shape from the
 * transform. It also defines the accessors of Collision and RaycastHit that reach through their
 * collider, returning nullptr when there is none.
 */
#include "engine/physics/Collider.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider::~Collider() {
    // Normally gone through OnDisable already; this covers a collider deleted while registered.
    if (_world) _world->ForgetCollider(*this);
}

void Collider::OnEnable() {
    Engine().GetSystem<PhysicsWorld>().AddCollider(*this);
}

void Collider::OnDisable() {
    if (_world) _world->RemoveCollider(*this);
}

Rigidbody* Collider::AttachedRigidbody() const {
    // Every enabled Rigidbody is registered with the run's world (creating it), so no world
    // means no body.
    PhysicsWorld* world = _world ? _world : Engine().FindSystem<PhysicsWorld>();
    return world ? world->FindRigidbody(gameObject()) : nullptr;
}

Collider::WorldShape Collider::ComputeWorldShape() const {
    // Absolute values keep a mirrored object's extents positive. A box of size (2, 1, 1) at scale
    // (-1, 3, 1) gets half extents (1, 1.5, 0.5); a sphere of radius 0.5 at scale (1, 2, 3) gets
    // radius 1.5, since a sphere cannot stretch along one axis.
    const glm::vec3 scale = glm::abs(transform()->LossyScale());
    const glm::vec3 size = glm::abs(LocalSize());
    WorldShape w;
    w.kind = Kind();
    if (w.kind == ShapeKind::Box)
        w.halfExtents = size * scale * 0.5f;
    else
        w.radius = size.x * std::max({scale.x, scale.y, scale.z});
    return w;
}

glm::vec3 Collider::WorldCenter() const {
    return transform()->TransformPoint(center);
}

Transform* Collision::transform() const {
    return collider ? collider->transform() : nullptr;
}

GameObject* RaycastHit::gameObject() const {
    return collider ? collider->gameObject() : nullptr;
}
Transform* RaycastHit::transform() const {
    return collider ? collider->transform() : nullptr;
}

}  // namespace engine
