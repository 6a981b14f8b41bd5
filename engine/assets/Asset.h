#pragma once
// Asset: the base of everything the asset database loads and caches by path (textures, fonts,
// audio clips, materials, templates, data assets). An asset is an Object, so fields hold it as
// engine::Ref<T>; the database owns it for the life of its Engine.
//
// Data assets (level data, store items, settings) derive Asset, declare their fields in a static
// Describe and are registered with TypeRegistry::Asset; their *.asset.json file names the type:
//     { "type": "LevelData", "fields": { "levelName": "Garden", "moves": 12 } }
#include <string>

#include "engine/core/Object.h"

namespace engine {

class Asset : public Object {
public:
    Asset() = default;
    ~Asset() override;

    // Path relative to the assets folder ("textures/wood.png"); empty for assets made in code.
    const std::string& Path() const { return _path; }
    // File name without folder and extensions ("wood").
    std::string Name() const;
    // Registered type name ("Texture", "LevelData"); the C++ class name when unregistered.
    std::string TypeName() const;

    // Set by the asset database when it caches the asset.
    void SetPath(std::string path) { _path = std::move(path); }

private:
    std::string _path;
};

}  // namespace engine
