#pragma once
// Physics: class-wide shortcuts to the running engine's PhysicsWorld (Engine::Current()), for
// game code that has no engine at hand. Same contracts as the PhysicsWorld members; the queries
// never create the world (without one they find nothing).
//
//     engine::RaycastHit hit;
//     if (engine::Physics::Raycast(ray.origin, ray.direction, 100.0f, engine::Physics::ALL_LAYERS, hit)) ...
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <span>
#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

class Physics {
public:
    static constexpr int ALL_LAYERS = PhysicsWorld::ALL_LAYERS;

    // The run's world, created on first use.
    static PhysicsWorld& World();
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask,
                        RaycastHit& hit, QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    static std::vector<Collider*> OverlapSphere(
        const glm::vec3& center, float radius, int layerMask = ALL_LAYERS,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    static std::vector<Collider*> OverlapBox(
        const glm::vec3& center, const glm::vec3& halfExtents,
        const glm::quat& rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f), int layerMask = ALL_LAYERS,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    static int OverlapSphereNonAlloc(const glm::vec3& center, float radius, std::span<Collider*> results,
                                     int layerMask = ALL_LAYERS,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    static int OverlapBoxNonAlloc(const glm::vec3& center, const glm::vec3& halfExtents,
                                  const glm::quat& rotation, std::span<Collider*> results,
                                  int layerMask = ALL_LAYERS,
                                  QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
};

}  // namespace engine
