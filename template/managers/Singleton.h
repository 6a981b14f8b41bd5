#pragma once
// Singleton<T>: gives a component class one registered instance per run, reachable without a
// reference. The registration lives in the engine's per-run storage, so a new Engine starts
// with none. A destroyed registered component reads as none.
//
//   Instance()      the registered instance; when none, searches the loaded scenes for a T on
//                   an active object and registers what it finds (possibly none)
//   Request()       the registered instance without searching; warns when there is none
//   ForceRequest()  the registered instance, creating an object with a T when there is none
//
// At creation (Awake) the first T registers itself; a later one destroys its whole object.
// Subclasses that override Awake call Singleton<T>::Awake() first and return when
// IsDuplicate() is true. Base (engine::Component unless given) is the component class T
// derives from through the singleton, e.g. a template seam such as LevelMoneySource; its Awake
// runs first.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace TamberTemplate::Managers {

template <class T, class Base = engine::Component>
class Singleton : public Base {
public:
    static T* Instance() {
        engine::Ref<T>& slot = Slot();
        if (!slot) slot = engine::Engine::Current().FindObjectOfType<T>();
        return slot.Get();
    }

    static T* Request() {
        engine::Ref<T>& slot = Slot();
        if (!slot) engine::Log::Warning("There is no instance of " + ClassName() + " in the scene");
        return slot.Get();
    }

    static T* ForceRequest() {
        engine::Ref<T>& slot = Slot();
        if (!slot) {
            engine::GameObject* go = engine::GameObject::Create(ClassName());
            T* created = go->AddComponent<T>();
            slot = created;
        }
        return slot.Get();
    }

    // The class name without its namespace, as used in the warning of Request().
    static std::string ClassName() {
        static const std::string name = [] {
            std::string n = engine::detail::DemangledName(typeid(T));
            auto colon = n.rfind("::");
            return colon == std::string::npos ? n : n.substr(colon + 2);
        }();
        return name;
    }

protected:
    // Registers this component, or destroys its object when another T is registered.
    void Awake() override {
        Base::Awake();
        engine::Ref<T>& slot = Slot();
        T* self = static_cast<T*>(this);
        if (!slot) {
            slot = self;
        } else if (slot.Get() != self) {
            _duplicate = true;
            engine::Destroy(this->gameObject());
        }
    }
    bool IsDuplicate() const { return _duplicate; }

private:
    struct Registration {
        engine::Ref<T> instance;
    };
    static engine::Ref<T>& Slot() { return engine::Engine::Current().Storage<Registration>().instance; }
    bool _duplicate = false;
};

}  // namespace TamberTemplate::Managers
