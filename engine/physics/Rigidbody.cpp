/*
 * Collects what game code asks of a body between physics steps and ties the component's life to
 * the PhysicsWorld. Forces, velocity changes and pose targets are only stored here; the world, a
 * friend class, applies them at its next step. Enabling registers the body, while disabling and
 * destruction go through world_, which is null for a body that no world holds.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

Rigidbody::~Rigidbody() {
    if (world_) world_->ForgetRigidbody(*this);
}

void Rigidbody::OnEnable() {
    Engine().GetSystem<PhysicsWorld>().AddRigidbody(*this);
}

void Rigidbody::OnDisable() {
    if (world_) world_->RemoveRigidbody(*this);
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    // The floor keeps the impulse division finite: with mass 0, an impulse of 1 becomes 10000
    // units/s.
    const float m = std::max(mass, 1e-4f);
    switch (mode) {
        case ForceMode::Force:
            pendingForce_ += force;
            break;
        case ForceMode::Acceleration:
            // Multiplied by mass so that the step's division cancels it: 3 units/s² at mass 2 is
            // stored as 6 newtons.
            pendingForce_ += force * m;
            break;
        case ForceMode::Impulse:
            pendingVelocityChange_ += force / m;
            break;
        case ForceMode::VelocityChange:
            pendingVelocityChange_ += force;
            break;
    }
}

void Rigidbody::MovePosition(const glm::vec3& position) {
    // A second call before the step replaces the target; moves do not add up.
    movePosition_ = position;
    hasMovePosition_ = true;
    if (world_) world_->NoteMove();
}

void Rigidbody::MoveRotation(const glm::quat& rotation) {
    moveRotation_ = glm::normalize(rotation);
    hasMoveRotation_ = true;
    if (world_) world_->NoteMove();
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
