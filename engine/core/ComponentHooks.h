#pragma once
// ComponentHooks: which per-frame hooks a component class overrides, read off the class at
// compile time, so the engine dispatches FixedUpdate / Update / LateUpdate / OnGUI only to the
// components that have one.
//
// The test is plain C++20: while no class between engine::Component and T overrides Update,
// &T::Update names Component::Update and has the type void (Component::*)(); an override gives
// it the type of the overriding class. A hook that T (or a base between) redeclares out of this
// helper's reach (private, or protected in a class other than Component) cannot be named here
// and counts as overridden, which only costs a call. A component made without its class at hand
// (made elsewhere and handed to GameObject::AddComponentInstance) gets every hook.
//
// Components made by GameObject::AddComponent<T> and by the type registry's factories go through
// New<T>, which records T's hooks on the component.
#include <cstdint>
#include <type_traits>
#include <utility>

namespace engine {

class Component;

namespace detail {

struct ComponentHooks {
    // Bit n: the hook of the engine's dispatch list n.
    static constexpr int FIXED_UPDATE = 0, UPDATE = 1, LATE_UPDATE = 2, ON_GUI = 3, COUNT = 4;
    static constexpr uint8_t ALL = 0xF;

    // The hooks class T overrides, as bits.
    template <class T>
    static constexpr uint8_t Of() {
        uint8_t mask = 0;
        if constexpr (requires { &T::FixedUpdate; }) {
            if (Differs<decltype(&T::FixedUpdate)>()) mask |= 1u << FIXED_UPDATE;
        } else {
            mask |= 1u << FIXED_UPDATE;
        }
        if constexpr (requires { &T::Update; }) {
            if (Differs<decltype(&T::Update)>()) mask |= 1u << UPDATE;
        } else {
            mask |= 1u << UPDATE;
        }
        if constexpr (requires { &T::LateUpdate; }) {
            if (Differs<decltype(&T::LateUpdate)>()) mask |= 1u << LATE_UPDATE;
        } else {
            mask |= 1u << LATE_UPDATE;
        }
        if constexpr (requires { &T::OnGUI; }) {
            if (Differs<decltype(&T::OnGUI)>()) mask |= 1u << ON_GUI;
        } else {
            mask |= 1u << ON_GUI;
        }
        return mask;
    }

    // A new T (constructed from args) that knows which hooks it overrides. Caller owns it.
    template <class T, class... Args>
    static T* New(Args&&... args) {
        T* made = new T(std::forward<Args>(args)...);
        SetMask(*made, Of<T>());
        return made;
    }

private:
    template <class MemberPointer>
    static constexpr bool Differs() {
        return !std::is_same_v<MemberPointer, void (Component::*)()>;
    }
    static void SetMask(Component& component, uint8_t mask);
};

}  // namespace detail
}  // namespace engine
