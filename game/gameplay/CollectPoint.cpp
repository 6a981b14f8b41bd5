/*
 * Switches off the entrance's door colliders at start and tells the carry sequence where a box is
 * finally left.
 */
#include "game/gameplay/CollectPoint.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"

namespace Nestwork {

engine::Transform* CollectPoint::dropPoint() const {
    // The last entry can itself be unset, so callers have to check for null even when the path has
    // points.
    return exitPath.empty() ? nullptr : exitPath.back().Get();
}

void CollectPoint::Start() {
    for (auto& collider : doorColliders)
        if (collider) collider->SetEnabled(false);
}

void CollectPoint::Describe(engine::TypeBuilder<CollectPoint>& t) {
    t.Field("exitPath", &CollectPoint::exitPath);
    t.Field("carrierPoint", &CollectPoint::carrierPoint);
    t.Field("exitPathStepDuration", &CollectPoint::exitPathStepDuration);
    t.Field("doorColliders", &CollectPoint::doorColliders, engine::FieldFlags::Private);
}

NESTWORK_REGISTER(r.Component<CollectPoint>());

}  // namespace Nestwork
