/*
 * Registers the sphere's trigger flag, centre and radius under the field names the type
 * description uses.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/reflect/TypeBuilder.h"

namespace engine {

void SphereCollider::Describe(TypeBuilder<SphereCollider>& t) {
    t.Field("isTrigger", &SphereCollider::isTrigger);
    t.Field("center", &SphereCollider::center);
    t.Field("radius", &SphereCollider::radius);
}

}  // namespace engine
