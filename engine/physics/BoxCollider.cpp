/*
 * Exposes the box's size together with the trigger flag and centre inherited from Collider.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/reflect/TypeBuilder.h"

namespace engine {

void BoxCollider::Describe(TypeBuilder<BoxCollider>& t) {
    t.Field("isTrigger", &BoxCollider::isTrigger);
    t.Field("center", &BoxCollider::center);
    t.Field("size", &BoxCollider::size);
}

}  // namespace engine
