#pragma once
// SceneReader: builds objects from scene and template documents (format: assets/README.md).
//
// Reading is all or nothing: objects are built inactive, ids are collected, then field values
// (with references between objects) are read; on the first fault every object built so far is
// destroyed (none had woken, so no lifecycle call runs) and the fault is returned as one
// LoadError naming the file, the object path, the component and the field. On success the roots
// of a scene take their active flags, in file order, and their components wake.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/FileRefCodec.h"
#include "engine/assets/LoadError.h"

namespace engine {

class AssetDatabase;
class Component;
class GameObject;
class Scene;
class TypeInfo;

class SceneReader {
public:
    // file: the document's path, for messages and nothing else.
    SceneReader(AssetDatabase& db, std::string file);

    // A scene document {"objects": [...]}: adds its roots to scene and wakes them. False with
    // error set, and nothing added, on failure.
    bool ReadScene(const nlohmann::ordered_json& doc, Scene& scene, LoadError& error);
    // A template document {"root": {...}}: builds the root in scene and leaves it inactive (a
    // prototype); rootActive receives the root's flag from the file. nullptr on failure.
    GameObject* ReadTemplate(const nlohmann::ordered_json& doc, Scene& scene, bool& rootActive,
                             LoadError& error);

private:
    struct PendingFields {
        Component* component;
        const TypeInfo* type;
        const nlohmann::ordered_json* fields;
        std::string object;
    };
    struct PendingOverrides {
        GameObject* root;
        const nlohmann::ordered_json* overrides;
        std::string object;
    };
    struct Root {
        GameObject* object;
        bool active;
    };

    bool CheckDocument(const nlohmann::ordered_json& doc, const char* mainKey, const char* mainForm);
    // Counts the objects the document's objects would make, the templates they instance loaded
    // (not copied) and counted in full; false (failed) past MAX_FILE_OBJECTS.
    bool CheckObjectCount(const nlohmann::ordered_json& objects);
    void CountObjects(const nlohmann::ordered_json& j, size_t& count);
    GameObject* BuildObject(const nlohmann::ordered_json& j, Scene& scene, GameObject* parent,
                            const std::string& path, const std::string& pointer);
    void NoteOrigins(GameObject& go, bool instance, const std::string& pointer);
    bool ReadObjectProperties(const nlohmann::ordered_json& j, GameObject& go, const std::string& path,
                              bool& active);
    bool ReadTransform(const nlohmann::ordered_json& j, GameObject& go, const std::string& path);
    bool AddComponents(const nlohmann::ordered_json& list, GameObject& go, const std::string& path);
    bool ApplyOverrides(const PendingOverrides& pending);
    bool ReadPendingFields(const PendingFields& pending);
    bool ReadAll();
    void DestroyBuilt();
    bool Fail(std::string object, std::string component, std::string field, std::string message);

    AssetDatabase& _db;
    std::string _file;
    FileRefCodec _codec;
    LoadError _error;
    std::vector<Root> _roots;
    std::vector<PendingFields> _fields;
    std::vector<PendingOverrides> _overrides;
};

}  // namespace engine
