#pragma once
// Registration of the types of engine/core and engine/reflect (GameObject, Transform) and
// installation of the by-name method invoker.
namespace engine {
class TypeRegistry;
void RegisterReflectTypes(TypeRegistry& registry);
}  // namespace engine
