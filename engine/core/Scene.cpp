/*
 * Holds the owning pointers of a scene's objects in one unordered list and the order of its roots
 * in a second list of raw pointers. Objects change scene by Release from one and Adopt into the
 * other, with sceneSlot_ on the object recording its place in the owning list. Neither list
 * implies the other: Adopt never makes an object a root, so callers add it to roots_ or to a
 * parent's children.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

Scene::Scene(engine::Engine& engine, std::string name, int buildIndex)
    : engine_(engine), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
    // Objects still here at teardown go without lifecycle calls (the engine destroys scenes
    // properly before this when it can).
    roots_.clear();
    objects_.clear();
}

GameObject* Scene::CreateObject(const std::string& name, GameObject* parent) {
    auto go = std::unique_ptr<GameObject>(new GameObject(this, name));
    GameObject* raw = go.get();
    Adopt(std::move(go));
    engine_.NoteStructureChange();
    if (parent) {
        Scene* target = parent->scene();
        // Release relies on the slot that Adopt set above, so the object must belong to this scene
        // before it can move on.
        if (target != this) target->Adopt(Release(raw));  // children live in their parent's scene
        raw->transform()->parent_ = parent->transform();
        parent->transform()->children_.push_back(raw->transform());
        raw->activeInHierarchy_ = parent->ActiveInHierarchy();
    } else {
        roots_.push_back(raw);
    }
    return raw;
}

void Scene::ForEachObject(const std::function<void(GameObject&)>& visit) const {
    // Walks a copy of the root list, because a visit that adds or removes roots would invalidate
    // iterators into roots_.
    for (GameObject* root : std::vector<GameObject*>(roots_))
        root->VisitHierarchy(true, [&](GameObject& go) {
            visit(go);
            return true;
        });
}

GameObject* Scene::Find(const std::string& name) const {
    GameObject* found = nullptr;
    for (GameObject* root : roots_) {
        root->VisitHierarchy(true, [&](GameObject& go) {
            if (go.Name() == name) found = &go;
            return found == nullptr;
        });
        if (found) break;
    }
    return found;
}

// A root already listed keeps its place. A negative index, or one at or past the end, appends.
void Scene::AddRoot(GameObject* go, int index) {
    if (std::find(roots_.begin(), roots_.end(), go) != roots_.end()) return;
    if (index < 0 || index >= static_cast<int>(roots_.size()))
        roots_.push_back(go);
    else
        roots_.insert(roots_.begin() + index, go);
}

void Scene::RemoveRoot(GameObject* go) {
    // From the back: teardown removes the last roots first.
    auto it = std::find(roots_.rbegin(), roots_.rend(), go);
    // A reverse iterator's base() is one element further on. For B in {A, B, C}, it.base() is C,
    // while std::next(it).base() is B, the one to erase.
    if (it != roots_.rend()) roots_.erase(std::next(it).base());
}

std::unique_ptr<GameObject> Scene::Release(GameObject* go) {
    const size_t slot = go->sceneSlot_;
    // An object that does not sit in its recorded slot here is not this scene's, and the caller
    // gets nullptr.
    if (slot >= objects_.size() || objects_[slot].get() != go) return nullptr;
    std::unique_ptr<GameObject> out = std::move(objects_[slot]);
    // Swap-remove: the object list has no order of its own (roots_ and children keep order).
    if (slot + 1 != objects_.size()) {
        objects_[slot] = std::move(objects_.back());
        // The moved object must learn its new slot, or its own Release would fail later: releasing
        // A from [A, B, C] leaves [C, B] with C at slot 0.
        objects_[slot]->sceneSlot_ = slot;
    }
    objects_.pop_back();
    RemoveRoot(go);
    return out;
}

void Scene::Adopt(std::unique_ptr<GameObject> go) {
    go->scene_ = this;
    go->sceneSlot_ = objects_.size();
    objects_.push_back(std::move(go));
}

void Scene::MoveHierarchy(GameObject* root, Scene& target) {
    if (&target == this) return;
    const bool wasRoot = root->transform()->Parent() == nullptr;
    // The hierarchy is gathered before anything moves, so ownership does not change during the
    // walk. Parent and child links stay as they are.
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
