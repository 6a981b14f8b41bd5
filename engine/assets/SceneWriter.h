#pragma once
// SceneWriter: writes live objects as scene and template documents that SceneReader reads back
// (format: assets/README.md). Every written object gets an id; references inside the written
// objects use them, references to template prototypes are written as {"template": path}, others
// as live handles. Template instances are written expanded (as plain objects).
#include <nlohmann/json.hpp>
#include <vector>

namespace engine {

class AssetDatabase;
class GameObject;
class Scene;

// {"objects": [...]}: the roots of scene, in order, with their descendants.
nlohmann::ordered_json WriteSceneJson(const Scene& scene, AssetDatabase* db);
nlohmann::ordered_json WriteSceneJson(const std::vector<const GameObject*>& roots, AssetDatabase* db);
// {"root": {...}}: one object and its descendants (a template document).
nlohmann::ordered_json WriteTemplateJson(const GameObject& root, AssetDatabase* db);

}  // namespace engine
