#pragma once
// Collision and ContactPoint: the payload of OnCollisionEnter / OnCollisionExit.
//
// A Collision describes the contact from the receiver's side: `collider` is the OTHER collider,
// normals point from the other collider towards the receiver's collider, and relativeVelocity is
// the other body's velocity minus the receiver's (units per second, world space). Pointers are
// valid for the duration of the callback only; keep engine::Ref<T> beyond it.
#include <glm/glm.hpp>
#include <vector>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// One point of a contact, in world space.
struct ContactPoint {
    glm::vec3 point{0.0f};    // midway between the two surfaces
    glm::vec3 normal{0.0f};   // unit, from the other collider towards the receiver's collider
    float separation = 0.0f;  // signed distance between the surfaces (negative: penetrating)
};

struct Collision {
    Collider* collider = nullptr;        // the other collider
    GameObject* gameObject = nullptr;    // the other collider's object
    Rigidbody* rigidbody = nullptr;      // the other collider's attached rigid body, or nullptr
    std::vector<ContactPoint> contacts;  // empty on exit
    glm::vec3 relativeVelocity{0.0f};    // other body's velocity minus the receiver's (zero on exit)

    // The other collider's transform (nullptr when no collider).
    Transform* transform() const;
};

}  // namespace engine
