#pragma once
// Component: the unit of behaviour attached to a GameObject.
//
// Lifecycle (driven by Engine; the frame order is written in Engine.h):
//   Awake      once, when the component exists on an object that is active in the hierarchy
//              (at once on AddComponent, else at the object's first activation)
//   OnEnable   after Awake, and each time the component becomes enabled on an active object
//   Start      once, at the next start pass of the frame, before its first FixedUpdate/Update
//   FixedUpdate / Update / LateUpdate / OnGUI   each step while enabled on an active object
//   OnTrigger* / OnCollision*                   contacts, after each fixed physics step
//   OnDisable  when disabled or its object is deactivated, and before OnDestroy
//   OnDestroy  once, when the component or its object is destroyed (only if Awake ran)
// Deactivating the object also stops the component's frame routines; disabling the component
// alone does not.
#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/ComponentHooks.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace engine {

namespace detail {
// The readable C++ name of a type ("ns::Type").
std::string DemangledName(const std::type_info& type);
}  // namespace detail

class GameObject;
class Transform;
class Engine;
class Collider;
struct Collision;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    // Object this component is attached to; valid for the component's whole life.
    GameObject* gameObject() const { return _gameObject; }
    Transform* transform() const;
    engine::Engine& Engine() const;

    // The enabled flag; changing it on an awake component calls OnEnable / OnDisable.
    bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // True when enabled and the object is active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // The class name without its namespace, e.g. "CurtainController" (from the type registry when
    // registered, else derived from the C++ type name).
    virtual std::string TypeName() const;

    // Starts a frame routine owned by this component: it runs synchronously to its first wait.
    // Returns an id for StopRoutine; 0 when the object is inactive (the routine does not run).
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    // Convenience: components on the same object and relatives (see GameObject).
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    bool HasAwoken() const { return _awoken; }
    bool HasStarted() const { return _started; }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnGUI() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

public:
    // Contact callbacks, delivered by the physics world after a fixed step.
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerStay(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
    virtual void OnCollisionEnter(const Collision& collision) {}
    virtual void OnCollisionExit(const Collision& collision) {}

private:
    friend class engine::Engine;
    friend class GameObject;
    friend struct detail::ComponentHooks;

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enabledCalled = false;  // OnEnable ran without a matching OnDisable
    bool _destroyed = false;      // OnDestroy ran or is running
    bool _pendingDestroy = false;
    bool _objectActive = false;  // mirror of _gameObject->ActiveInHierarchy() for the dispatch loops
    int32_t _hookSlots[4] = {-1, -1, -1, -1};          // index in each of the engine's dispatch lists
    uint8_t _hookMask = detail::ComponentHooks::ALL;  // the hooks its class overrides (ComponentHooks)
};

}  // namespace engine

// GameObject is always complete where Component is; the forwarding templates live there.
#include "engine/core/GameObject.h"
