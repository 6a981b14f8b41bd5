#pragma once
// RegisterPhysicsTypes: the reflected types of engine/physics (colliders, rigid body).
namespace engine {
class TypeRegistry;
void RegisterPhysicsTypes(TypeRegistry& registry);
}  // namespace engine
