#pragma once
// The asset database's built-in loaders (textures, fonts, audio clips, materials, templates,
// data assets). Internal to engine/assets.
namespace engine {
class AssetDatabase;
void RegisterBuiltInLoaders(AssetDatabase& db);
}  // namespace engine
