/*
 * Forwards static calls to the PhysicsWorld of whichever engine is current, looking it up on each
 * call and keeping no state here. Two lookups are in use: World() goes through GetSystem and can
 * create the world, while the queries and the layer getter use FindSystem and handle a null result
 * themselves. Arguments pass through unchanged, so range checks and layer filtering happen in
 * PhysicsWorld.
 */
#include "engine/physics/Physics.h"

namespace engine {

PhysicsWorld& Physics::World() {
    return Engine::Current().GetSystem<PhysicsWorld>();
}

// Queries do not create the world: a run without one has no collider to find, and creating a
// system from inside another system's phase (a touch handler's ray cast) is not safe.
bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask,
                      RaycastHit& hit, QueryTriggerInteraction triggers) {
    PhysicsWorld* world = Engine::Current().FindSystem<PhysicsWorld>();
    if (!world) {
        // Clears what an earlier call left in hit, as PhysicsWorld::Raycast does before it tests
        // anything.
        hit = RaycastHit{};
        return false;
    }
    return world->Raycast(origin, direction, maxDistance, layerMask, hit, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    PhysicsWorld* world = Engine::Current().FindSystem<PhysicsWorld>();
    return world ? world->OverlapSphere(center, radius, layerMask, triggers) : std::vector<Collider*>{};
}

std::vector<Collider*> Physics::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                           const glm::quat& rotation, int layerMask,
                                           QueryTriggerInteraction triggers) {
    PhysicsWorld* world = Engine::Current().FindSystem<PhysicsWorld>();
    return world ? world->OverlapBox(center, halfExtents, rotation, layerMask, triggers)
                 : std::vector<Collider*>{};
}

int Physics::OverlapSphereNonAlloc(const glm::vec3& center, float radius, std::span<Collider*> results,
                                   int layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* world = Engine::Current().FindSystem<PhysicsWorld>();
    // Zero means results was not written, so its old entries remain; read only the returned count.
    // That count is capped by the span: 12 hits with room for 8 return 8.
    return world ? world->OverlapSphereNonAlloc(center, radius, results, layerMask, triggers) : 0;
}

int Physics::OverlapBoxNonAlloc(const glm::vec3& center, const glm::vec3& halfExtents,
                                const glm::quat& rotation, std::span<Collider*> results, int layerMask,
                                QueryTriggerInteraction triggers) {
    PhysicsWorld* world = Engine::Current().FindSystem<PhysicsWorld>();
    return world ? world->OverlapBoxNonAlloc(center, halfExtents, rotation, results, layerMask, triggers) : 0;
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    // The ignore masks live in the world, so a setting made before one exists has to create it.
    World().IgnoreLayerCollision(a, b, ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    PhysicsWorld* world = Engine::Current().FindSystem<PhysicsWorld>();
    // False without a world matches a new world, whose ignore masks start at zero.
    return world && world->GetIgnoreLayerCollision(a, b);
}

}  // namespace engine
