#pragma once
// The asset database's built-in loaders (textures, fonts, audio clips, materials, templates,
// data assets). Internal to engine/assets, and to the fuzz targets, which feed the document
// readers below their inputs directly.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

class Asset;
class AssetDatabase;

void RegisterBuiltInLoaders(AssetDatabase& db);

// Builds the asset of a parsed document; nullptr with a message naming `path` (the asset's path,
// for messages only), the object and the field on failure. Referenced assets load through db.
std::unique_ptr<Asset> FontFromJson(AssetDatabase& db, const std::string& path,
                                    const nlohmann::ordered_json& doc, std::string& error);
std::unique_ptr<Asset> MaterialFromJson(AssetDatabase& db, const std::string& path,
                                        const nlohmann::ordered_json& doc, std::string& error);
std::unique_ptr<Asset> TemplateFromJson(AssetDatabase& db, const std::string& path,
                                        const nlohmann::ordered_json& doc, std::string& error);
std::unique_ptr<Asset> DataAssetFromJson(AssetDatabase& db, const std::string& path,
                                         const nlohmann::ordered_json& doc, std::string& error);

}  // namespace engine
