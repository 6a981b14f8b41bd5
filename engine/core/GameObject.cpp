/*
 * Keeps an object's components and its place in the active hierarchy. Attaching a component wakes
 * it through the engine at once if the object is active. A change of the active flag spreads down
 * the Transform tree, and the engine is told of each object whose effective state changed. Parent
 * and child look-ups go through the Transform, which holds the links.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

// The Transform is put in directly, not through Attach, so it becomes the first component without
// a structure change or a wake call.
GameObject::GameObject(Scene* scene, std::string name) : name_(std::move(name)), scene_(scene) {
    auto t = std::make_unique<Transform>();
    t->gameObject_ = this;
    transform_ = t.get();
    components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(const std::string& name) {
    return Engine::Current().ActiveScene().CreateObject(name);
}

engine::Engine& GameObject::Engine() const {
    return scene_->Engine();
}

bool GameObject::IsDead(const Component* c) {
    return c->destroyed_;
}

GameObject* GameObject::Parent() const {
    Transform* p = transform_->Parent();
    return p ? p->gameObject() : nullptr;
}

int GameObject::ChildCount() const {
    return transform_->ChildCount();
}

GameObject* GameObject::Child(int index) const {
    return transform_->GetChild(index)->gameObject();
}

Component* GameObject::AddComponentInstance(std::unique_ptr<Component> component) {
    return Attach(std::move(component));
}

void GameObject::AttachRaw(Component* component) {
    Attach(std::unique_ptr<Component>(component));
}

// The owner is set and the component stored before it wakes, so its Awake can already reach the
// object and find itself there.
Component* GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(component));
    Engine().NoteStructureChange();
    if (activeInHierarchy_) Engine().AwakeComponent(*raw);
    return raw;
}

// Under an inactive parent only the own flag and the structure version change; no component is
// notified until the parent becomes active.
void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    Engine().NoteStructureChange();
    GameObject* parent = Parent();
    UpdateActiveInHierarchy(parent ? parent->ActiveInHierarchy() : true);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    // Nothing below can change either, because children depend on this object only through its
    // effective state.
    if (now == activeInHierarchy_) return;
    if (now) {
        // The whole subtree is active before any component wakes, so a parent's Awake / OnEnable
        // already finds its active children; then components wake parents first.
        std::vector<Ref<GameObject>> order;
        auto mark = [&order](auto& self, GameObject* go) -> void {
            if (!go->activeSelf_ || go->activeInHierarchy_) return;
            go->activeInHierarchy_ = true;
            order.emplace_back(go);
            for (Transform* child : go->transform_->Children()) self(self, child->gameObject());
        };
        mark(mark, this);
        // Wake calls run game code that may destroy or deactivate objects later in the list, so
        // each is looked up through its Ref and checked again just before its turn.
        for (const Ref<GameObject>& go : order)
            if (GameObject* live = go.Get(); live && live->activeInHierarchy_)
                Engine().NotifyActiveChanged(*live, true);
    } else {
        // Iterates over a copy because the OnDisable calls may change the child list. Children are
        // switched off and notified before this object.
        for (Transform* child : std::vector<Transform*>(transform_->Children()))
            child->gameObject()->UpdateActiveInHierarchy(false);
        activeInHierarchy_ = false;
        Engine().NotifyActiveChanged(*this, false);
    }
}

void GameObject::DontDestroyOnLoad() {
    if (Parent()) {
        Log::Warning("DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.");
        return;
    }
    Scene& persistent = Engine().SceneManager().PersistentScene();
    if (scene_ == &persistent) return;
    scene_->MoveHierarchy(this, persistent);
}

}  // namespace engine
