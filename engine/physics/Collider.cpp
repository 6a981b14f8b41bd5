#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider::~Collider() {
    // Normally gone through OnDisable already; this covers a collider deleted while registered.
    if (world_) world_->ForgetCollider(*this);
}

void Collider::OnEnable() { engine().GetSystem<PhysicsWorld>().AddCollider(*this); }

void Collider::OnDisable() {
    if (world_) world_->RemoveCollider(*this);
}

Rigidbody* Collider::AttachedRigidbody() const {
    for (const GameObject* go = gameObject(); go; go = go->Parent())
        for (const auto& c : go->Components())
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->IsInWorld()) return rb;
    return nullptr;
}

glm::vec3 Collider::WorldCenter() const { return transform()->TransformPoint(center); }

Transform* Collision::transform() const { return collider ? collider->transform() : nullptr; }

GameObject* RaycastHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }

}  // namespace engine
