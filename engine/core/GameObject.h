#pragma once
// GameObject: a named node of a scene that owns its Transform and its components.
//
// Objects are created through Scene::CreateObject (or GameObject::Create into the active scene)
// and destroyed through Destroy (deferred to the end of the frame, children too) or
// DestroyImmediate. Components are found on the object itself, its children (depth first,
// in child order) and its parents.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Component;
class Transform;
class Scene;
class Engine;

class GameObject : public Object {
public:
    ~GameObject() override;

    // Creates an empty object at the root of the engine's active scene.
    static GameObject* Create(const std::string& name = "GameObject");

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return _tag == tag; }
    int Layer() const { return _layer; }
    void SetLayer(int layer) {
        if (layer == _layer) return;
        _layer = layer;
        ++_layerRevision;
    }
    // A number that changes whenever the layer of any object changes (caches of layers compare it).
    static uint64_t LayerRevision() { return _layerRevision; }

    // Own active flag, and whether this object and all its parents are active.
    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    // Activates or deactivates; components of objects that change activity in the hierarchy get
    // Awake / OnEnable or OnDisable (parents first).
    void SetActive(bool active);

    Transform* transform() const { return _transform; }
    engine::Scene* Scene() const { return _scene; }
    engine::Engine& Engine() const;

    // Adds a component; it is awoken and enabled at once when the object is active.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        T* raw = detail::ComponentHooks::New<T>(std::forward<Args>(args)...);
        AttachRaw(raw);
        return raw;
    }
    // Attaches a component made elsewhere (loaders, the type registry). Unless it was made by the
    // type registry, it gets every per-frame hook (see ComponentHooks).
    Component* AddComponentInstance(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsDead(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsDead(c.get())) out.push_back(t);
        return out;
    }
    // First T on this object or a descendant (depth first); inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitHierarchy(includeInactive, [&](GameObject& go) {
            found = go.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitHierarchy(includeInactive, [&](GameObject& go) {
            for (T* t : go.GetComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    // First T on this object or one of its parents.
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    // Keeps the object (a root object) alive across scene loads.
    void DontDestroyOnLoad();
    bool IsPendingDestroy() const { return _pendingDestroy; }

    // Hierarchy shortcuts through the transform.
    GameObject* Parent() const;
    int ChildCount() const;
    GameObject* Child(int index) const;

    // Walks this object and its descendants depth first; the visitor returns false to stop.
    template <class F>
    bool VisitHierarchy(bool includeInactive, F&& visit) const;

private:
    friend class Scene;
    friend class engine::Engine;
    friend class Transform;
    GameObject(engine::Scene* scene, std::string name);

    Component* Attach(std::unique_ptr<Component> component);
    void AttachRaw(Component* component);
    static bool IsDead(const Component* c);
    void UpdateActiveInHierarchy(bool parentActive);

    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    static inline uint64_t _layerRevision = 0;  // main thread only, like the rest
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _pendingDestroy = false;
    engine::Scene* _scene = nullptr;
    size_t _sceneSlot = 0;  // index in the scene's object list
    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
};

}  // namespace engine

namespace engine {
template <class F>
bool GameObject::VisitHierarchy(bool includeInactive, F&& visit) const {
    if (!includeInactive && !_activeInHierarchy) return true;
    if (!visit(const_cast<GameObject&>(*this))) return false;
    const int n = ChildCount();
    for (int i = 0; i < n; ++i)
        if (!Child(i)->VisitHierarchy(includeInactive, visit)) return false;
    return true;
}
template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* go = this; go; go = go->Parent())
        if (T* c = go->GetComponent<T>()) return c;
    return nullptr;
}
}  // namespace engine

namespace engine {
template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return _gameObject->GetComponentInParent<T>();
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return _gameObject->GetComponentsInChildren<T>(includeInactive);
}
}  // namespace engine
