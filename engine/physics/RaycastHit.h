#pragma once
// RaycastHit: the closest hit of a ray cast (PhysicsWorld::Raycast, Physics::Raycast).
// Pointers are valid until the next destruction pass; keep engine::Ref<T> beyond a frame.
#include <glm/glm.hpp>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct RaycastHit {
    Collider* collider = nullptr;    // the collider hit, nullptr when nothing was hit
    Rigidbody* rigidbody = nullptr;  // its attached rigid body, or nullptr
    glm::vec3 point{0.0f};           // world point on the collider's surface
    glm::vec3 normal{0.0f};          // unit surface normal at the point, facing the ray's origin side
    float distance = 0.0f;           // from the ray's origin to point, world units

    // The hit collider's object and transform (nullptr when nothing was hit).
    GameObject* gameObject() const;
    Transform* transform() const;
};

}  // namespace engine
