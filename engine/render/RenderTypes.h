#pragma once
// Registration of the reflected types of engine/render (mesh filter and renderer, light, outline,
// particle system, animator, their enums and the Mesh asset).
namespace engine {
class TypeRegistry;
void RegisterRenderTypes(TypeRegistry& registry);
}  // namespace engine
