/*
 * Copies an object hierarchy in two passes: the first makes the objects and components and records
 * each original with its copy in a CloneMap, the second copies component fields with references
 * remapped through that map. The Instantiate overloads here all reach CloneStaged, which returns a
 * finished but inactive copy. The caller then names and places it and sets its active flag last,
 * since components may wake at that point and must find everything in place. Template overloads
 * first resolve the template to its prototype's root and go on as for a live object.
 */
#include "engine/assets/Instantiate.h"

#include <algorithm>
#include <fmt/format.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Template.h"
#include "engine/core/Engine.h"
#include "engine/core/LoadProfile.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace detail {
namespace {

// A component made in the first pass whose fields the second pass still has to fill. The pointers
// are borrowed: the copy belongs to its new object.
struct ComponentPair {
    const TypeInfo* type;
    const Component* original;
    Component* copy;
};

// Depth-first: an object and its components are made before its children, each child hanging under
// the copy just made. Adds to map and pairs but copies no component fields; a null origins skips
// the origin records.
GameObject* CopyObject(const GameObject& original, Scene& scene, GameObject* parent, CloneMap& map,
                       std::vector<ComponentPair>& pairs, bool isRoot, AssetDatabase* origins) {
    GameObject* copy = scene.CreateObject(original.Name(), parent);
    if (origins) origins->CopyOrigin(original, *copy);
    // The root is staged inactive; below it, objects are inactive in the hierarchy anyway, so
    // their own flags are set without any lifecycle call.
    copy->SetActive(isRoot ? false : original.ActiveSelf());
    copy->SetTag(original.Tag());
    copy->SetLayer(original.Layer());
    Transform* from = original.transform();
    Transform* to = copy->transform();
    to->SetLocalPosition(from->LocalPosition());
    to->SetLocalRotation(from->LocalRotation());
    to->SetLocalScale(from->LocalScale());
    map.Add(&original, copy);
    map.Add(from, to);

    const TypeRegistry& registry = TypeRegistry::Global();
    for (const Component* c : original.GetComponents<Component>()) {
        // The new object already has its transform, filled and mapped above; going on would make a
        // second one.
        if (c == from) continue;
        const TypeInfo* type = registry.TypeOf(*c);
        Component* made = type ? type->NewComponent() : nullptr;
        if (!made) {
            Log::Warning(fmt::format(
                "Instantiate: '{}' has a component of unregistered type {}; the copy goes without "
                "it (register the type with TypeRegistry::Component)",
                original.Name(), c->TypeName()));
            // With no map entry either, CloneMap::Map answers with the original for references to
            // this component.
            continue;
        }
        made->SetEnabled(c->IsEnabled());
        // The object takes ownership here; the raw pointer stays in use for the map and the pairs.
        copy->AddComponentInstance(std::unique_ptr<Component>(made));
        map.Add(c, made);
        pairs.push_back({type, c, made});
    }
    const int n = original.ChildCount();
    for (int i = 0; i < n; ++i) CopyObject(*original.Child(i), scene, copy, map, pairs, false, origins);
    return copy;
}

// The active flag the original's root stands for: a template prototype's root is kept inactive
// and its template holds the real flag.
bool DeclaredActive(const GameObject& original) {
    // Only a parentless object can be a template's root, so for others the lookup is skipped.
    if (!original.Parent())
        if (auto* db = original.Engine().FindSystem<AssetDatabase>())
            if (Template* t = db->TemplateOf(original)) return t->RootActive();
    return original.ActiveSelf();
}

}  // namespace

GameObject* CloneStaged(const GameObject& original, Scene& scene, GameObject* parent, CloneMap& map) {
    std::vector<ComponentPair> pairs;
    // Development mode: copies remember the file entries of their originals (the inspector saves there).
    AssetDatabase* db = original.Engine().FindSystem<AssetDatabase>();
    AssetDatabase* origins = db && db->TracksFiles() ? db : nullptr;
    GameObject* root = CopyObject(original, scene, parent, map, pairs, true, origins);
    // Waits until the whole tree is mapped: a root component may refer to a grandchild, and with a
    // half-filled map that reference would stay on the original.
    for (const ComponentPair& p : pairs)
        CopyFields(*p.type, p.type->InstanceOf(*p.copy), p.type->InstanceOf(*p.original), &map);
    return root;
}

Object* CloneMap::Find(const Object* original) const {
    // Sorting waits for the first lookup after an Add, so filling the map and then searching it
    // costs one sort; alternating the two would sort again each time.
    if (!_sorted) {
        std::sort(_entries.begin(), _entries.end(),
                  [](const Entry& a, const Entry& b) { return a.original < b.original; });
        _sorted = true;
    }
    auto it = std::lower_bound(_entries.begin(), _entries.end(), original,
                               [](const Entry& e, const Object* o) { return e.original < o; });
    // The search stops at the first entry not below the key, which may be another object: with
    // keys 10 and 30, looking for 20 lands on 30 and must give null.
    return it != _entries.end() && it->original == original ? it->copy : nullptr;
}

// Null when the component was skipped in the copy.
Component* FindCopy(const CloneMap& map, const Component& original) {
    return dynamic_cast<Component*>(map.Find(&original));
}

// The caller supplies the map so that it can look up copies afterwards, as the component overload
// of Instantiate does with FindCopy.
GameObject* InstantiateWithMap(const GameObject& original, GameObject* parent, bool worldPositionStays,
                               CloneMap& map) {
    LoadTimer timer(LoadPhase::Instantiate);
    Scene& scene = parent ? *parent->Scene() : original.Engine().ActiveScene();
    GameObject* copy = CloneStaged(original, scene, parent, map);
    copy->SetName(original.Name() + "(Clone)");
    if (worldPositionStays) {
        const Transform* from = original.transform();
        Transform* to = copy->transform();
        to->SetPosition(from->Position());
        to->SetRotation(from->Rotation());
        // Dividing by the parent's world scale keeps the original's size: a world scale of 6 under
        // a parent of 2 becomes a local 3. An axis where the parent's scale is 0 takes the world
        // scale undivided.
        glm::vec3 parentScale = parent ? parent->transform()->LossyScale() : glm::vec3(1.0f);
        glm::vec3 lossy = from->LossyScale();
        to->SetLocalScale({parentScale.x != 0 ? lossy.x / parentScale.x : lossy.x,
                           parentScale.y != 0 ? lossy.y / parentScale.y : lossy.y,
                           parentScale.z != 0 ? lossy.z / parentScale.z : lossy.z});
    }
    copy->SetActive(DeclaredActive(original));
    return copy;
}

}  // namespace detail

GameObject* Instantiate(const GameObject& original, GameObject* parent, bool worldPositionStays) {
    detail::CloneMap map;
    return detail::InstantiateWithMap(original, parent, worldPositionStays, map);
}

// Calls CloneStaged directly because the pose is given; the local scale stays as CopyObject set
// it.
GameObject* Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                        GameObject* parent) {
    Scene& scene = parent ? *parent->Scene() : original.Engine().ActiveScene();
    detail::CloneMap map;
    GameObject* copy = detail::CloneStaged(original, scene, parent, map);
    copy->SetName(original.Name() + "(Clone)");
    copy->transform()->SetPositionAndRotation(position, rotation);
    copy->SetActive(detail::DeclaredActive(original));
    return copy;
}

GameObject* Instantiate(const Template& original, GameObject* parent, bool worldPositionStays) {
    GameObject* root = original.Root();
    if (!root) {
        Log::Error(
            fmt::format("Instantiate: template '{}' has no prototype (it failed to load)", original.Path()));
        return nullptr;
    }
    // Passing the prototype's root is enough: DeclaredActive finds the template again from it and
    // reads the real active flag there.
    return Instantiate(*root, parent, worldPositionStays);
}

GameObject* Instantiate(const Template& original, const glm::vec3& position, const glm::quat& rotation,
                        GameObject* parent) {
    GameObject* root = original.Root();
    if (!root) {
        Log::Error(
            fmt::format("Instantiate: template '{}' has no prototype (it failed to load)", original.Path()));
        return nullptr;
    }
    return Instantiate(*root, position, rotation, parent);
}

}  // namespace engine
