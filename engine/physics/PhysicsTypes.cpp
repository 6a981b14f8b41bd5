/*
 * Registers the box and sphere colliders and the rigid body with the caller's registry, each under
 * a string equal to its class name.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

void RegisterPhysicsTypes(TypeRegistry& r) {
    r.Component<BoxCollider>("BoxCollider", "engine");
    r.Component<SphereCollider>("SphereCollider", "engine");
    r.Component<Rigidbody>("Rigidbody", "engine");
}

}  // namespace engine
