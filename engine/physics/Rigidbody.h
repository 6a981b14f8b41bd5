#pragma once
// Rigidbody: makes its object (and the colliders on it and below it) a moving body.
//
// Kinematic bodies are moved by game code only: through the transform, or through MovePosition /
// MoveRotation, which take effect at the next fixed step. They push dynamic bodies and take part
// in contacts with everything, static colliders and triggers included.
// Dynamic bodies are moved by the simulation (gravity, forces, velocities, collisions); after
// every fixed step their pose is written to the transform and their velocities to `velocity` and
// `angularVelocity`. Setting the transform of a dynamic body between steps teleports it, keeping
// its velocities. The body's colliders (non-trigger ones on this object and on children that have
// no nearer Rigidbody) form its shape; its centre of mass is the object's origin and its inertia
// is approximated from the colliders' bounds.
// Registered with the PhysicsWorld while enabled on an active object.
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

namespace engine {

class PhysicsWorld;
template <class T>
class TypeBuilder;

namespace detail {
struct BodyProxy;
}

// How AddForce applies its vector.
enum class ForceMode {
    Force,           // newtons, over the next step (scaled by the step length, divided by mass)
    Acceleration,    // units/s², over the next step (mass ignored)
    Impulse,         // newton-seconds, at once (divided by mass)
    VelocityChange,  // units/s, at once (mass ignored)
};

// Axes a dynamic body may not move or turn along (combine with |).
enum RigidbodyConstraints : int {
    FreezeNone = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};

class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    bool isKinematic = false;
    bool useGravity = true;           // dynamic bodies only
    float mass = 1.0f;                // kilograms, > 0 (smaller values are raised to 1e-4)
    float drag = 0.0f;                // linear damping per second, 0..1
    float angularDrag = 0.05f;        // angular damping per second, 0..1
    int constraints = FreezeNone;    // RigidbodyConstraints bits
    glm::vec3 velocity{0.0f};         // world units per second (dynamic bodies)
    glm::vec3 angularVelocity{0.0f};  // radians per second about world axes (dynamic bodies)

    // Adds a force or velocity change, applied at the next fixed step (dynamic bodies only).
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    // Moves the body to a world position / rotation at the next fixed step. For a kinematic body
    // this is the way to move it from FixedUpdate; the transform changes at the step.
    void MovePosition(const glm::vec3& position);
    void MoveRotation(const glm::quat& rotation);
    // The body's world pose (its transform's).
    glm::vec3 Position() const;
    glm::quat Rotation() const;

    // True while registered with the physics world (enabled on an active object).
    bool IsInWorld() const { return _proxy != nullptr; }

    static void Describe(TypeBuilder<Rigidbody>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    detail::BodyProxy* _proxy = nullptr;
    PhysicsWorld* _world = nullptr;
    glm::vec3 _pendingForce{0.0f};           // newtons, cleared at each step
    glm::vec3 _pendingVelocityChange{0.0f};  // units/s, cleared at each step
    bool _hasMovePosition = false;
    bool _hasMoveRotation = false;
    glm::vec3 _movePosition{0.0f};
    glm::quat _moveRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace engine
