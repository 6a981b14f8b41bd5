#pragma once
// Instantiate: copies a live object or a template, with its descendants and components.
//
// - Every registered component is copied with its fields (class-wide ones excepted); object
//   references that point inside the copied hierarchy point at the copies, references outside
//   stay as they are; asset references are shared. Persistent calls of events are copied and
//   remapped the same way; listeners added in code are not.
// - The copy is built inactive, then its root takes the original's active flag, so its
//   components wake (Awake, OnEnable; parents first) only once every field is in place, and
//   get Start at the next start pass, as the lifecycle says.
// - Placement: under parent (nullptr: a root of the active scene). By default the copy keeps
//   the original's local position, rotation and scale relative to its new parent; with
//   worldPositionStays it keeps the original's world placement instead.
// - The copy is named like the original with "(Clone)" appended.
// Components of unregistered types cannot be made generically: they are skipped with a warning.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/ValueCopy.h"

namespace engine {

class Template;
class Scene;

GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr,
                        bool worldPositionStays = false);
// Copies at a world position and rotation (local scale as the original's).
GameObject* Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                        GameObject* parent = nullptr);
GameObject* Instantiate(const Template& original, GameObject* parent = nullptr,
                        bool worldPositionStays = false);
GameObject* Instantiate(const Template& original, const glm::vec3& position, const glm::quat& rotation,
                        GameObject* parent = nullptr);

namespace detail {

// Original objects and components of one copy, mapped to their copies. A sorted array: one
// copy adds about a thousand entries and looks each up a few times, where a hash map would
// spend its time allocating nodes.
class CloneMap : public RefRemap {
public:
    void Add(const Object* original, Object* copy) {
        _entries.push_back({original, copy});
        _sorted = false;
    }
    Object* Find(const Object* original) const;
    Object* Map(Object* original) const override {
        Object* copy = Find(original);
        return copy ? copy : original;
    }
    void Reserve(size_t n) { _entries.reserve(n); }

private:
    struct Entry {
        const Object* original;
        Object* copy;
    };
    mutable std::vector<Entry> _entries;
    mutable bool _sorted = true;
};

// Copies original under parent (nullptr: a root of scene) with its descendants, components
// and fields, and leaves the copy's root inactive: nothing has woken yet. The caller names it,
// places it and activates it. Fills map.
GameObject* CloneStaged(const GameObject& original, Scene& scene, GameObject* parent, CloneMap& map);
Component* FindCopy(const CloneMap& map, const Component& original);

}  // namespace detail

// Copies the object of a component and returns the copy's matching component.
template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(const T& original, GameObject* parent = nullptr,
                                                        bool worldPositionStays = false);

}  // namespace engine

namespace engine {
namespace detail {
GameObject* InstantiateWithMap(const GameObject& original, GameObject* parent, bool worldPositionStays,
                               CloneMap& map);
}
template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(const T& original, GameObject* parent,
                                                        bool worldPositionStays) {
    detail::CloneMap map;
    if (!detail::InstantiateWithMap(*original.gameObject(), parent, worldPositionStays, map)) return nullptr;
    return dynamic_cast<T*>(detail::FindCopy(map, original));
}
}  // namespace engine
