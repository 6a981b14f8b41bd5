#pragma once
// Collider: the base of the box and sphere colliders (engine::BoxCollider, engine::SphereCollider).
//
// A collider takes part in physics while it is enabled on an active object: it registers with
// the run's PhysicsWorld in OnEnable and leaves it in OnDisable. At every fixed step it follows
// its transform (world position, rotation and lossy scale; `center` is an offset in the
// object's local space, so it is scaled and rotated with the object). Its layer is its object's
// layer (0-31).
//
// Contacts (see PhysicsWorld.h for the full rules): a pair of overlapping enabled colliders is a
// contact when at least one of them has a rigid body, kinematic ones included; the rigid body of
// a collider is the nearest enabled Rigidbody on its object or one of its parents
// (AttachedRigidbody). When either collider is a trigger the contact is a trigger contact
// (OnTriggerEnter / Stay / Exit), otherwise a collision (OnCollisionEnter / Exit). Callbacks go
// to every component of the collider's object and, when different, of its rigid body's object;
// as in common engines they reach disabled components too.
#include <cstdint>
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;

namespace detail {
struct ColliderProxy;
}

class Collider : public Component {
public:
    enum class ShapeKind { Box, Sphere };
    // The shape in world units: half extents for a box, radius for a sphere.
    struct WorldShape {
        ShapeKind kind = ShapeKind::Box;
        glm::vec3 halfExtents{0.0f};
        float radius = 0.0f;
    };

    ~Collider() override;

    // Offset of the shape's centre from the object's origin, in the object's local space.
    glm::vec3 center{0.0f};
    // A trigger reports overlaps (OnTrigger*) and never blocks or pushes anything.
    bool isTrigger = false;

    // The nearest enabled Rigidbody on an active object among this object and its parents, or
    // nullptr (a static collider).
    Rigidbody* AttachedRigidbody() const;
    // World position of the shape's centre (the transform applied to `center`).
    glm::vec3 WorldCenter() const;
    // Box or sphere.
    virtual ShapeKind Kind() const = 0;
    // The shape's size before scaling: a box's full edge lengths, or (radius, 0, 0).
    virtual glm::vec3 LocalSize() const = 0;
    // The shape with the transform's lossy scale applied (absolute values). A sphere's radius is
    // scaled by the largest scale component.
    WorldShape ComputeWorldShape() const;

    // True while registered with the physics world (enabled on an active object).
    bool IsInWorld() const { return _proxy != nullptr; }
    // Registration serial: unique per registration of the run, 0 while not in the world. Contact
    // ordering uses it; game code has no use for it.
    uint64_t PhysicsSerial() const { return _serial; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class ContactTracker;
    detail::ColliderProxy* _proxy = nullptr;
    PhysicsWorld* _world = nullptr;
    uint64_t _serial = 0;
    uint32_t _contacts = 0;  // live contacts the tracker holds (it may count high after a teardown, never low)
};

}  // namespace engine
