#pragma once
// FileRefCodec: references as data files write them.
//
// Object references (GameObject, components, Object):
//     null                                   none
//     {"ref": 12}                            the object (or component) with "id": 12 in this file
//     {"ref": 12, "path": "Lid/Knob"}        a descendant of it, by names
//     {"ref": 12, "component": "Hinge"}      its (first) Hinge; "index": 1 for the second
//     {"template": "templates/crate.template.json"}   a template's prototype (Instantiate copies it)
//     {"handle": [index, generation]}        a live object (component JSON of a run; refused in files)
// A reference to a component class without "component" takes the first component that fits.
// Asset references: "textures/wood.png" (path relative to the assets folder) or null.
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>

#include "engine/reflect/ValueJson.h"

namespace engine {

class AssetDatabase;
class GameObject;

class FileRefCodec : public RefCodec {
public:
    // db: where asset and template references are loaded from (nullptr: asset references fail).
    explicit FileRefCodec(AssetDatabase* db) : _db(db) {}

    // Reading: declares a file id ("id": 12 or "id": "door"). False with a message when the id
    // is not a number or string, or is declared twice.
    bool DeclareId(const nlohmann::ordered_json& id, Object* object, std::string& error);
    // When false, {"ref": ...} is refused with a message saying files of this kind have no ids.
    void SetIdsAllowed(bool allowed, std::string why) {
        _idsAllowed = allowed;
        _noIdsReason = std::move(why);
    }

    // {"handle": ...} is only meaningful within one run: refused unless allowed (component JSON).
    void SetHandlesAllowed(bool allowed) { _handlesAllowed = allowed; }

    // Writing: the id an object is written with ({"ref": id}).
    void AssignWriteId(const Object* object, int id) { _writeIds[object] = id; }

    bool ReadObjectRef(const nlohmann::ordered_json& in, const ValueType& refType, Object*& out,
                       std::string& error) override;
    bool ReadAssetRef(const nlohmann::ordered_json& in, const ValueType& refType, Object*& out,
                      std::string& error) override;
    nlohmann::ordered_json WriteObjectRef(const Object* target) override;
    nlohmann::ordered_json WriteAssetRef(const Object* target) override;

    static bool IdKey(const nlohmann::ordered_json& id, std::string& key, std::string& error);

private:
    // The object a reference starts from, and how messages name it.
    struct RefBase {
        Object* object = nullptr;
        std::string described;
        bool gone = false;  // a live handle whose object is destroyed: the reference is none
    };
    bool ReadBase(const nlohmann::ordered_json& in, RefBase& base, std::string& error);
    bool BaseFromId(const nlohmann::ordered_json& id, RefBase& base, std::string& error);
    bool BaseFromTemplate(const nlohmann::ordered_json& path, RefBase& base, std::string& error);
    bool BaseFromHandle(const nlohmann::ordered_json& handle, RefBase& base, std::string& error);

    AssetDatabase* _db;
    std::unordered_map<std::string, Object*> _ids;
    std::unordered_map<const Object*, int> _writeIds;
    bool _idsAllowed = true;
    bool _handlesAllowed = false;
    std::string _noIdsReason;
};

// "Root/Child/Leaf": the names from the hierarchy root (or from `from`, exclusive) down to object.
std::string ObjectPath(const GameObject& object, const GameObject* from = nullptr);

}  // namespace engine
