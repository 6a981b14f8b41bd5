#pragma once
// PhysicsWorld: the run's physics (Bullet): colliders, rigid bodies, contacts and queries.
//
//   PhysicsWorld& world = engine.GetSystem<PhysicsWorld>();   // or the static engine::Physics
//   RaycastHit hit;
//   if (world.Raycast(origin, dir, 100.0f, PhysicsWorld::ALL_LAYERS, hit)) ...
//
// The fixed step (phase 4 of the frame, after every FixedUpdate), in this order:
//   1. pending MovePosition / MoveRotation of rigid bodies are applied to their transforms;
//   2. every collider follows its transform (pose, lossy scale, size, trigger flag, layer,
//      attached rigid body); kinematic bodies follow theirs. A collider whose transform has not
//      moved since (Transform::Revision) costs a few field reads; the rigid bodies are looked up
//      again only after the hierarchy changed or a body joined or left;
//   3. dynamic bodies are simulated (only when there are any) and written back to their
//      transforms and velocities;
//   4. overlaps are found and the contact callbacks go out (order: ContactTracker.h).
//
// Contacts. A pair of enabled colliders on active objects is a contact while their shapes overlap
// (a signed distance below zero: faces that only touch do not count; a dynamic body resting on
// something counts within a small slop), their layers collide, and at least one of them has a
// rigid body (kinematic bodies included, so a kinematic body moving into a static collider or a
// static trigger makes a contact); colliders of the same rigid body never pair. A trigger on
// either side makes it a trigger contact: OnTriggerEnter, OnTriggerStay at every fixed step
// while the overlap lasts (the step of the enter included), OnTriggerExit. Otherwise it is a
// collision: OnCollisionEnter and OnCollisionExit, with an engine::Collision. Triggers never
// block or push bodies. Overlaps are judged by the narrow phase of the current step only (no
// contact point survives from an earlier step).
// Ending a collider (disabled, its object deactivated, or destroyed) ends its contacts at once,
// inside that call: the other side gets its exit first, then the collider's own side if its
// object is still active and not being destroyed (so disabling only the collider component gives
// both sides their exit; deactivating or destroying the object gives only the other side).
// Unloading a scene (or tearing the engine down) destroys objects the same way, so objects that
// survive a moment longer still hear the exits of their contacts with the ones already gone.
// A change that breaks a contact otherwise (layers, rigid body removed, trigger flag flipped)
// gives the exit at the next fixed step; a flipped trigger flag ends the contact of one kind and
// begins one of the other.
//
// Queries (Raycast, OverlapSphere, OverlapBox) first bring every collider up to its transform,
// so they see the scene as it is at the call (a check per collider, about 10 ns for one that did
// not move on a desktop core; see bench_physics). They hit triggers unless told
// otherwise, and take a layer mask (bit n: layer n; ALL_LAYERS: every layer). Results are ordered by collider
// registration (deterministic).
//
// Rigid body dynamics are deliberately simple (centre of mass at the object's origin, inertia
// from collider bounds, no sleeping). Main thread only.
#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction { Collide, Ignore };

class PhysicsWorld : public System {
public:
    static constexpr int LAYER_COUNT = 32;
    static constexpr int ALL_LAYERS = -1;  // every bit set
    // Longest ray distance honoured; longer (or infinite) rays are cut to it.
    static constexpr float MAX_RAY_DISTANCE = 10000.0f;

    explicit PhysicsWorld(engine::Engine& engine);
    ~PhysicsWorld() override;

    void FixedStep(float fixedDeltaTime) override;

    // Closest collider hit by the ray from `origin` along `direction` (any length but zero)
    // within maxDistance world units; fills `hit` and returns true, or returns false (hit is
    // reset). A ray that starts inside a collider does not hit that collider.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask,
                 RaycastHit& hit, QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    // Colliders whose shapes overlap or touch the sphere (world centre and radius).
    std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, int layerMask = ALL_LAYERS,
                                         QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    // Colliders whose shapes overlap or touch the box (world centre, half extents, rotation).
    std::vector<Collider*> OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                      const glm::quat& rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                      int layerMask = ALL_LAYERS,
                                      QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

    // The same queries without allocating: the colliders found are written into `results`, in
    // the order above, up to results.size() of them (the rest are dropped); returns how many were
    // written. A buffer the caller keeps serves every call; the world keeps its own scratch
    // storage, which only grows the first times a query finds more than ever before.
    int OverlapSphereNonAlloc(const glm::vec3& center, float radius, std::span<Collider*> results,
                              int layerMask = ALL_LAYERS,
                              QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    int OverlapBoxNonAlloc(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation,
                           std::span<Collider*> results, int layerMask = ALL_LAYERS,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

    // Makes colliders of layers a and b (0-31; a may equal b) ignore each other, or meet again.
    // Takes effect at the next fixed step (existing contacts then end with an exit). Layers out
    // of range are logged as an error and ignored.
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;

    // Gravity of dynamic bodies, world units/s² (default 0, -9.81, 0).
    void SetGravity(const glm::vec3& gravity);
    glm::vec3 Gravity() const;

    // Brings every collider's shape and pose in the world up to its transform now (queries do
    // this themselves; the fixed step too).
    void SyncTransforms();

    // The nearest enabled Rigidbody on an active object among `object` and its parents, or
    // nullptr (what Collider::AttachedRigidbody answers).
    Rigidbody* FindRigidbody(const GameObject* object) const;

    // Diagnostics: registered colliders and bodies, live contacts.
    size_t ColliderCount() const;
    size_t RigidbodyCount() const;
    size_t ContactCount() const;

    // Part of the state snapshot (engine/core/StateHash.h): every registered body's velocities
    // and the live contacts.
    const char* StateName() const override { return "physics"; }
    void HashState(StateHasher& hasher) const override;

    // Called by Collider and Rigidbody from OnEnable / OnDisable; not for game code.
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void AddRigidbody(Rigidbody& body);
    void RemoveRigidbody(Rigidbody& body);
    // Leaves the world without any callback (a collider or body deleted while registered).
    void ForgetCollider(Collider& collider);
    void ForgetRigidbody(Rigidbody& body);
    // Called by Rigidbody::MovePosition / MoveRotation (the step applies them); not for game code.
    void NoteMove();

    struct Impl;  // Bullet objects; defined in PhysicsWorld.cpp

private:
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
