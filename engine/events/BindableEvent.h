#pragma once
// BindableEvent<Args...>: an event whose listeners come from data files (persistent calls:
// target object, method name, optional argument) or are added in code.
//
// Invoke calls the persistent calls first, in file order, then the code listeners in the order
// added. A persistent call whose target is gone is skipped. A call marked `passEventArgument`
// hands the event's first argument to the method (when the event has one).
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Object.h"
#include "engine/events/Notification.h"

namespace engine {

// One argument value for a method called by name.
using CallArgument = std::variant<std::monostate, bool, int, float, std::string, Ref<Object>>;

struct PersistentCall {
    Ref<Object> target;
    std::string method;
    CallArgument argument;           // monostate: no argument
    bool passEventArgument = false;  // use the event's own argument instead
};

// Invokes a method by name on an object; installed by the type registry. Returns false (and
// logs) when the method is unknown or the argument does not fit.
using MethodInvoker = bool (*)(Object& target, const std::string& method, const CallArgument& argument);
void SetMethodInvoker(MethodInvoker invoker);
MethodInvoker GetMethodInvoker();

namespace detail {
template <class T>
CallArgument ToCallArgument(const T& value) {
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, float> ||
                  std::is_same_v<T, std::string>)
        return value;
    else if constexpr (std::is_convertible_v<T, Object*>)
        return Ref<Object>(static_cast<Object*>(value));
    else
        return std::monostate{};
}
}  // namespace detail

class BindableEventBase {
public:
    std::vector<PersistentCall>& PersistentCalls() { return _persistent; }
    const std::vector<PersistentCall>& PersistentCalls() const { return _persistent; }
    void AddPersistentCall(PersistentCall call) { _persistent.push_back(std::move(call)); }

protected:
    void InvokePersistent(const CallArgument* eventArgument) const;
    std::vector<PersistentCall> _persistent;
};

template <class... Args>
class BindableEvent : public BindableEventBase {
public:
    using Function = std::function<void(Args...)>;

    ListenerId AddListener(Function fn) { return _listeners.Add(std::move(fn)); }
    template <class T>
    ListenerId AddListener(T* object, void (T::*method)(Args...)) {
        return _listeners.Add(object, method);
    }
    bool RemoveListener(ListenerId id) { return _listeners.Remove(id); }
    template <class T>
    bool RemoveListener(T* object, void (T::*method)(Args...)) {
        return _listeners.Remove(object, method);
    }
    void RemoveAllListeners() { _listeners.Clear(); }
    // The id the next added code listener gets, and removal of the code listeners added before
    // such a bound (see Notification): a caller can clear the listeners of one raise while
    // keeping those added during it.
    ListenerId NextListenerId() const { return _listeners.NextListenerId(); }
    void RemoveListenersAddedBefore(ListenerId bound) { _listeners.RemoveAddedBefore(bound); }
    // Invoke, calling of the code listeners only those added before `bound`.
    void InvokeAddedBefore(ListenerId bound, Args... args) {
        if constexpr (sizeof...(Args) > 0) {
            CallArgument first = FirstArgument(args...);
            InvokePersistent(&first);
        } else {
            InvokePersistent(nullptr);
        }
        _listeners.RaiseAddedBefore(bound, args...);
    }
    int ListenerCount() const { return _listeners.Count(); }

    void Invoke(Args... args) {
        if constexpr (sizeof...(Args) > 0) {
            CallArgument first = FirstArgument(args...);
            InvokePersistent(&first);
        } else {
            InvokePersistent(nullptr);
        }
        _listeners.Raise(args...);
    }

private:
    template <class A, class... Rest>
    static CallArgument FirstArgument(const A& a, const Rest&...) {
        return detail::ToCallArgument(a);
    }
    Notification<Args...> _listeners;
};

}  // namespace engine
