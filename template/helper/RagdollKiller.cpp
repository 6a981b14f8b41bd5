/*
 * Switches a hierarchy's physics bodies between held and simulated, using poses recorded once.
 * Awake fills three parallel vectors, so a single index names a body and its pose, and Die and
 * Revive only walk those lists. Nothing here adds or removes entries afterwards.
 */
#include "template/helper/RagdollKiller.h"

#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"

namespace TamberTemplate::Helper {

void RagdollKiller::Awake() {
    for (engine::Rigidbody* body : GetComponentsInChildren<engine::Rigidbody>()) {
        body->isKinematic = true;
        _bodies.emplace_back(body);
        _localPositions.push_back(body->transform()->LocalPosition());
        _localRotations.push_back(body->transform()->LocalRotation());
    }
}

void RagdollKiller::Die() {
    for (auto& ref : _bodies) {
        engine::Rigidbody* body = ref.Get();
        if (!body) continue;
        // Kinematic goes off first, because a kinematic body does not respond to forces.
        body->isKinematic = false;
        body->AddForce(forcePerBone);
    }
}

void RagdollKiller::Revive() {
    for (size_t i = 0; i < _bodies.size(); ++i) {
        engine::Rigidbody* body = _bodies[i].Get();
        // A body destroyed since Awake is skipped but keeps its slot, so the bodies after it still
        // match their own poses.
        if (!body) continue;
        body->angularVelocity = glm::vec3(0.0f);
        body->velocity = glm::vec3(0.0f);
        body->isKinematic = true;
        body->transform()->SetLocalPosition(_localPositions[i]);
        body->transform()->SetLocalRotation(_localRotations[i]);
    }
}

void RagdollKiller::Describe(engine::TypeBuilder<RagdollKiller>& t) {
    t.Field("forcePerBone", &RagdollKiller::forcePerBone);
    t.Method("Die", &RagdollKiller::Die);
    t.Method("Revive", &RagdollKiller::Revive);
}

NESTWORK_REGISTER(r.Component<RagdollKiller>());

}  // namespace TamberTemplate::Helper
