/*
 * Keeps a body registered with the physics world while it is enabled, and collects what game code
 * asks of it between fixed steps. AddForce and the Move methods only store requests in the body;
 * the world takes them up at its next step.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

Rigidbody::~Rigidbody() {
    // Covers deletion while still registered, when the world must drop its pointer without any
    // callback.
    if (_world) _world->ForgetRigidbody(*this);
}

void Rigidbody::OnEnable() {
    Engine().GetSystem<PhysicsWorld>().AddRigidbody(*this);
}

void Rigidbody::OnDisable() {
    if (_world) _world->RemoveRigidbody(*this);
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    // The floor keeps the division finite: an impulse of 1 on mass 0 gives 1 / 1e-4 = 10000
    // units/s.
    const float m = std::max(mass, 1e-4f);
    switch (mode) {
        case ForceMode::Force:
            _pendingForce += force;
            break;
        case ForceMode::Acceleration:
            // The step divides pending force by mass, so 3 units/s² on 2 kg is stored as 6
            // newtons.
            _pendingForce += force * m;
            break;
        case ForceMode::Impulse:
            _pendingVelocityChange += force / m;
            break;
        case ForceMode::VelocityChange:
            _pendingVelocityChange += force;
            break;
    }
}

void Rigidbody::MovePosition(const glm::vec3& position) {
    // A second call before the step replaces the target, whereas forces add up.
    _movePosition = position;
    _hasMovePosition = true;
    if (_world) _world->NoteMove();
}

void Rigidbody::MoveRotation(const glm::quat& rotation) {
    _moveRotation = glm::normalize(rotation);
    _hasMoveRotation = true;
    if (_world) _world->NoteMove();
}

glm::vec3 Rigidbody::Position() const {
    return transform()->Position();
}
glm::quat Rigidbody::Rotation() const {
    return transform()->Rotation();
}

void Rigidbody::Describe(TypeBuilder<Rigidbody>& t) {
    t.Field("mass", &Rigidbody::mass);
    t.Field("drag", &Rigidbody::drag);
    t.Field("angularDrag", &Rigidbody::angularDrag);
    t.Field("useGravity", &Rigidbody::useGravity);
    t.Field("isKinematic", &Rigidbody::isKinematic);
    t.Field("constraints", &Rigidbody::constraints);
    t.Field("velocity", &Rigidbody::velocity, FieldFlags::Transient | FieldFlags::Public);
    t.Field("angularVelocity", &Rigidbody::angularVelocity, FieldFlags::Transient | FieldFlags::Public);
}

}  // namespace engine
