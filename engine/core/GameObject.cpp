/*
 * Builds game objects, attaches their components and carries active-state changes through the
 * hierarchy. Parent and child links live in the Transform, so the hierarchy calls here go through
 * it. Each object caches whether it and all its parents are active; SetActive recomputes that
 * cache down the tree and tells the engine about each object that changed.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

// The Transform goes straight into the list rather than through Attach, so it is the first
// component and the engine is not notified here. `_transform` is a plain pointer to what
// `_components` owns.
GameObject::GameObject(engine::Scene* scene, std::string name) : _name(std::move(name)), _scene(scene) {
    auto t = std::make_unique<Transform>();
    t->_gameObject = this;
    _transform = t.get();
    _components.push_back(std::move(t));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(const std::string& name) {
    return Engine::Current().ActiveScene().CreateObject(name);
}

engine::Engine& GameObject::Engine() const {
    return _scene->Engine();
}

// Lets the lookup templates skip components that are marked destroyed but still in the list.
bool GameObject::IsDead(const Component* c) {
    return c->_destroyed;
}

GameObject* GameObject::Parent() const {
    Transform* p = _transform->Parent();
    return p ? p->gameObject() : nullptr;
}

int GameObject::ChildCount() const {
    return _transform->ChildCount();
}

GameObject* GameObject::Child(int index) const {
    return _transform->GetChild(index)->gameObject();
}

Component* GameObject::AddComponentInstance(std::unique_ptr<Component> component) {
    return Attach(std::move(component));
}

void GameObject::AttachRaw(Component* component) {
    Attach(std::unique_ptr<Component>(component));
}

// The owner pointer and the list entry are set before waking, so the component can already reach
// its object and siblings. On an inactive object waking is left for a later activation.
Component* GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->_gameObject = this;
    _components.push_back(std::move(component));
    Engine().NoteStructureChange();
    if (_activeInHierarchy) Engine().AwakeComponent(*raw);
    return raw;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    Engine().NoteStructureChange();
    GameObject* parent = Parent();
    // A root has no parent to hold it back, so it counts as having an active one.
    UpdateActiveInHierarchy(parent ? parent->ActiveInHierarchy() : true);
}

// Stops where the cached state does not change: switching an object on under an inactive parent
// alters only its own flag.
void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    const bool now = parentActive && _activeSelf;
    if (now == _activeInHierarchy) return;
    if (now) {
        // The whole subtree is active before any component wakes, so a parent's Awake / OnEnable
        // already finds its active children; then components wake parents first.
        std::vector<Ref<GameObject>> order;
        // The lambda receives itself as `self` in order to recurse. A child whose own flag is off
        // is skipped together with everything below it.
        auto mark = [&order](auto& self, GameObject* go) -> void {
            if (!go->_activeSelf || go->_activeInHierarchy) return;
            go->_activeInHierarchy = true;
            order.emplace_back(go);
            for (Transform* child : go->_transform->Children()) self(self, child->gameObject());
        };
        mark(mark, this);
        // Waking one object may destroy or deactivate others further down the list, so each is
        // looked up and checked again first.
        for (const Ref<GameObject>& go : order)
            if (GameObject* live = go.Get(); live && live->_activeInHierarchy)
                Engine().NotifyActiveChanged(*live, true);
    } else {
        // Iterates over a copy because the notifications may change the child list. Children are
        // switched off and reported before their parent, which still counts as active meanwhile.
        for (Transform* child : std::vector<Transform*>(_transform->Children()))
            child->gameObject()->UpdateActiveInHierarchy(false);
        _activeInHierarchy = false;
        Engine().NotifyActiveChanged(*this, false);
    }
}

void GameObject::DontDestroyOnLoad() {
    if (Parent()) {
        Log::Warning("DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.");
        return;
    }
    engine::Scene& persistent = Engine().SceneManager().PersistentScene();
    if (_scene == &persistent) return;
    _scene->MoveHierarchy(this, persistent);
}

}  // namespace engine
