/*
 * Turns live object trees into ordered JSON documents in two depth-first walks. AssignIds first
 * gives the codec an id for each object; WriteObject then builds the JSON, passing that same codec
 * to the value and field writers, so a reference to an object written later already has its id.
 * Nothing but the visiting order ties the walks together, because the second one counts its ids
 * afresh. Codec and counter last for one call, so ids start at 1 in each document.
 */
#include "engine/assets/SceneWriter.h"
#include <fmt/format.h>

#include "engine/assets/FileRefCodec.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

void AssignIds(const GameObject& go, FileRefCodec& codec, int& next) {
    codec.AssignWriteId(&go, next++);
    for (int i = 0; i < go.ChildCount(); ++i) AssignIds(*go.Child(i), codec, next);
}

// Takes its own id before its children take theirs, exactly as AssignIds does: a root with
// children B and C gives 1, 2, 3, and the next root gets 4. Changing the order in one function
// alone would make references name the wrong objects.
Json WriteObject(const GameObject& go, FileRefCodec& codec, int& next) {
    Json out = Json::object();
    out["id"] = next++;
    out["name"] = go.Name();
    if (go.Tag() != "Untagged") out["tag"] = go.Tag();
    if (go.Layer() != 0) out["layer"] = go.Layer();
    if (!go.ActiveSelf()) out["active"] = false;
    const Transform* t = go.transform();
    Json transform = Json::object();
    if (t->LocalPosition() != glm::vec3(0.0f))
        transform["position"] = WriteValue(ValueTypeOf<glm::vec3>(), &t->LocalPosition(), codec);
    // The quaternion is given w first, so this is the identity. The comparison is by component:
    // (-1, 0, 0, 0), though the same rotation, is still written.
    if (t->LocalRotation() != glm::quat(1, 0, 0, 0))
        transform["rotation"] = WriteValue(ValueTypeOf<glm::quat>(), &t->LocalRotation(), codec);
    if (t->LocalScale() != glm::vec3(1.0f))
        transform["scale"] = WriteValue(ValueTypeOf<glm::vec3>(), &t->LocalScale(), codec);
    if (!transform.empty()) out["transform"] = std::move(transform);
    Json components = Json::array();
    for (const Component* c : go.GetComponents<Component>()) {
        // The transform is itself a component, already written above under its own key.
        if (c == t) continue;
        const TypeInfo* type = TypeRegistry::Global().TypeOf(*c);
        if (!type || type->Category() != TypeCategory::Component) {
            Log::Warning(fmt::format("'{}' has a component of unregistered type {}: it is not written",
                                     go.Name(), c->TypeName()));
            continue;
        }
        Json jc = Json::object();
        jc["type"] = type->Name();
        if (!c->IsEnabled()) jc["enabled"] = false;
        Json fields = WriteFields(*type, type->InstanceOf(*c), codec);
        if (!fields.empty()) jc["fields"] = std::move(fields);
        components.push_back(std::move(jc));
    }
    if (!components.empty()) out["components"] = std::move(components);
    if (go.ChildCount() > 0) {
        Json children = Json::array();
        for (int i = 0; i < go.ChildCount(); ++i) children.push_back(WriteObject(*go.Child(i), codec, next));
        out["children"] = std::move(children);
    }
    return out;
}

}  // namespace

Json WriteSceneJson(const std::vector<const GameObject*>& roots, AssetDatabase* db) {
    FileRefCodec codec(db);
    int next = 1;
    for (const GameObject* root : roots) AssignIds(*root, codec, next);
    next = 1;  // the same depth-first order gives the same ids
    Json objects = Json::array();
    for (const GameObject* root : roots) objects.push_back(WriteObject(*root, codec, next));
    // nlohmann turns a list of pairs that start with a string into an object, so this is
    // {"objects": [...]} and not a nested array.
    return Json{{"objects", std::move(objects)}};
}

Json WriteSceneJson(const Scene& scene, AssetDatabase* db) {
    std::vector<const GameObject*> roots(scene.RootObjects().begin(), scene.RootObjects().end());
    return WriteSceneJson(roots, db);
}

Json WriteTemplateJson(const GameObject& root, AssetDatabase* db) {
    FileRefCodec codec(db);
    int next = 1;
    AssignIds(root, codec, next);
    next = 1;
    return Json{{"root", WriteObject(root, codec, next)}};
}

}  // namespace engine
