#pragma once
// MethodInfo: a method invokable by name with no argument or one argument, for data-bound events
// and editor buttons.
//
// Argument kinds: none, bool, int, float, string, object (a pointer to GameObject, Object or a
// Component class). Invoke converts a CallArgument: an int is accepted for a float parameter and
// an integral float for an int one; a missing argument passes the parameter type's default
// (false, 0, "", nullptr); an argument given to a method without parameters is ignored.
#include <memory>
#include <string>
#include <typeindex>

#include "engine/events/BindableEvent.h"

namespace engine {

enum class ArgKind { None, Bool, Int, Float, String, Object };

// Readable name of an argument kind, for messages.
const char* ArgKindName(ArgKind kind);

namespace detail {
class MethodCall {
public:
    virtual ~MethodCall() = default;
    // Calls the method on an instance; false with a message when the argument does not fit.
    virtual bool Call(void* instance, const CallArgument& argument, std::string& error) const = 0;
};
}  // namespace detail

class MethodInfo {
public:
    MethodInfo(std::string name, ArgKind argKind, std::type_index argType,
               std::shared_ptr<const detail::MethodCall> call);

    const std::string& Name() const { return _name; }
    ArgKind Argument() const { return _argKind; }
    // Object arguments: the class pointed to (GameObject, Object or a component class).
    std::type_index ArgumentType() const { return _argType; }

    // Calls the method on an instance of the type it was taken from; false with a message when
    // the argument does not fit.
    bool Invoke(void* instance, const CallArgument& argument, std::string& error) const {
        return _call->Call(instance, argument, error);
    }

    // The same method reached through a derived class (see FieldInfo::ThroughUpcast).
    MethodInfo ThroughUpcast(void* (*upcast)(void*)) const;

private:
    std::string _name;
    ArgKind _argKind;
    std::type_index _argType;
    std::shared_ptr<const detail::MethodCall> _call;
};

}  // namespace engine
