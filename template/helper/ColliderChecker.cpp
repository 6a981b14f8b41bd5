/*
 * Runs a sphere overlap query against the physics world every frame and keeps only whether it
 * found something. The query and the editor gizmo choose their centre by the same rule, so the
 * drawn sphere matches the tested one.
 */
#include "template/helper/ColliderChecker.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Gizmos.h"

namespace TamberTemplate::Helper {

void ColliderChecker::Start() {
    if (!colliderTrigger) colliderTrigger = gameObject();
}

void ColliderChecker::Update() {
    // The fallback covers a reference that is empty despite Start having filled it in.
    engine::GameObject* centre = colliderTrigger ? colliderTrigger.Get() : gameObject();
    // A zero mask short-circuits before the physics query. A mask of 5 (binary 101) tests layers 0
    // and 2.
    isThereCollider =
        colliderLayer != 0 && !Engine()
                                   .GetSystem<engine::PhysicsWorld>()
                                   .OverlapSphere(centre->transform()->Position(), checkRadius, colliderLayer)
                                   .empty();
}

void ColliderChecker::OnDrawGizmosSelected() {
    // The gizmo may be drawn before Start has filled colliderTrigger, so the own object stands in
    // here too.
    engine::GameObject* centre = colliderTrigger ? colliderTrigger.Get() : gameObject();
    engine::Gizmos::SetColor(engine::Color(1.0f, 0.92f, 0.016f, 1.0f));
    engine::Gizmos::DrawSphere(centre->transform()->Position(), checkRadius);
}

void ColliderChecker::Describe(engine::TypeBuilder<ColliderChecker>& t) {
    t.Field("colliderLayer", &ColliderChecker::colliderLayer);
    t.Field("colliderTrigger", &ColliderChecker::colliderTrigger);
    t.Field("checkRadius", &ColliderChecker::checkRadius);
    t.Field("isThereCollider", &ColliderChecker::isThereCollider);
}

NESTWORK_REGISTER(r.Component<ColliderChecker>());

}  // namespace TamberTemplate::Helper
