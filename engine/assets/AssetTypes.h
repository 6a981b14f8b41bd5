#pragma once
// Registration of the asset classes of engine/assets (Texture, Font, AudioClip, Material, Template).
namespace engine {
class TypeRegistry;
void RegisterAssetTypes(TypeRegistry& registry);
}  // namespace engine
