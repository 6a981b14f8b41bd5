/*
 * Owns game objects and hands them from one scene to another. _objects holds the ownership in no
 * fixed order, _roots lists the parentless objects in order, and children are reached through
 * their transforms. Adopt and Release pass ownership in and out; each object remembers its place
 * in _sceneSlot, so Release needs no search of _objects.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

Scene::Scene(engine::Engine& engine, std::string name, int buildIndex)
    : _engine(engine), _name(std::move(name)), _buildIndex(buildIndex) {}

Scene::~Scene() {
    // Objects still here at teardown go without lifecycle calls (the engine destroys scenes
    // properly before this when it can).
    _roots.clear();
    _objects.clear();
}

GameObject* Scene::CreateObject(const std::string& name, GameObject* parent) {
    auto go = std::unique_ptr<GameObject>(new GameObject(this, name));
    GameObject* raw = go.get();
    Adopt(std::move(go));
    _engine.NoteStructureChange();
    if (parent) {
        Scene* target = parent->Scene();
        // Release returns ownership from this scene and Adopt sets the object's scene and slot to
        // the target's, before the transforms are linked.
        if (target != this) target->Adopt(Release(raw));  // children live in their parent's scene
        raw->transform()->_parent = parent->transform();
        parent->transform()->_children.push_back(raw->transform());
        raw->_activeInHierarchy = parent->ActiveInHierarchy();
    } else {
        _roots.push_back(raw);
    }
    return raw;
}

// Walks a copy of the root list, so visit may add roots without upsetting the loop; those are not
// visited. The copy holds plain pointers, so visit must not delete a root that is still to come.
void Scene::ForEachObject(const std::function<void(GameObject&)>& visit) const {
    for (GameObject* root : std::vector<GameObject*>(_roots))
        root->VisitHierarchy(true, [&](GameObject& go) {
            visit(go);
            return true;
        });
}

GameObject* Scene::Find(const std::string& name) const {
    GameObject* found = nullptr;
    for (GameObject* root : _roots) {
        root->VisitHierarchy(true, [&](GameObject& go) {
            if (go.Name() == name) found = &go;
            // Returning false ends the walk at the first match, so a later object of the same name
            // cannot replace it.
            return found == nullptr;
        });
        if (found) break;
    }
    return found;
}

// An object already listed keeps its place, whatever the index. A negative index, or one at or
// past the end, appends.
void Scene::AddRoot(GameObject* go, int index) {
    if (std::find(_roots.begin(), _roots.end(), go) != _roots.end()) return;
    if (index < 0 || index >= static_cast<int>(_roots.size()))
        _roots.push_back(go);
    else
        _roots.insert(_roots.begin() + index, go);
}

void Scene::RemoveRoot(GameObject* go) {
    // From the back: teardown removes the last roots first.
    auto it = std::find(_roots.rbegin(), _roots.rend(), go);
    // A reverse iterator's base() is one past its element, so next(it).base() is the element
    // itself: for the last of three roots it gives index 2.
    if (it != _roots.rend()) _roots.erase(std::next(it).base());
}

// Returns null when this scene does not own go. Otherwise the last object fills the gap: releasing
// slot 1 of 5 moves the object in slot 4 to slot 1 and updates its _sceneSlot.
std::unique_ptr<GameObject> Scene::Release(GameObject* go) {
    const size_t slot = go->_sceneSlot;
    if (slot >= _objects.size() || _objects[slot].get() != go) return nullptr;
    std::unique_ptr<GameObject> out = std::move(_objects[slot]);
    // Swap-remove: the object list has no order of its own (_roots and children keep order).
    if (slot + 1 != _objects.size()) {
        _objects[slot] = std::move(_objects.back());
        _objects[slot]->_sceneSlot = slot;
    }
    _objects.pop_back();
    RemoveRoot(go);
    return out;
}

void Scene::Adopt(std::unique_ptr<GameObject> go) {
    go->_scene = this;
    go->_sceneSlot = _objects.size();
    _objects.push_back(std::move(go));
}

// Collects the whole hierarchy before any ownership moves. Parent and child links are left alone,
// and only an object without a parent is added to the target's roots.
void Scene::MoveHierarchy(GameObject* root, Scene& target) {
    if (&target == this) return;
    const bool wasRoot = root->transform()->Parent() == nullptr;
    std::vector<GameObject*> all;
    root->VisitHierarchy(true, [&](GameObject& go) {
        all.push_back(&go);
        return true;
    });
    for (GameObject* go : all)
        if (auto owned = Release(go)) target.Adopt(std::move(owned));
    if (wasRoot) target.AddRoot(root);
}

}  // namespace engine
