/*
 * Turns a method name into a call in three steps, finding the target's type, then the method, then
 * converting the argument and calling; a failure at one of them is logged and ends the call.
 */
#include "engine/reflect/MethodCalls.h"
#include <fmt/format.h>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

bool InvokeMethodByName(Object& target, const std::string& method, const CallArgument& argument) {
    const TypeInfo* type = TypeRegistry::Global().TypeOf(target);
    if (!type) {
        Log::Error(fmt::format("Cannot call '{}': the type {} is not registered with the type registry",
                               method, detail::DemangledName(typeid(target))));
        return false;
    }
    const MethodInfo* m = type->FindMethod(method);
    if (!m) {
        Log::Error(fmt::format(
            "Cannot call '{}' on {}: no such invokable method (declare it with t.Method in {}::Describe)",
            method, type->Name(), type->Name()));
        return false;
    }
    std::string error;
    // The void pointer must come from the same TypeInfo as the method, because the call casts it
    // back without a check.
    if (!m->Invoke(type->InstanceOf(target), argument, error)) {
        Log::Error(fmt::format("Cannot call {}.{}: {}", type->Name(), method, error));
        return false;
    }
    return true;
}

void InstallMethodInvoker() {
    SetMethodInvoker(&InvokeMethodByName);
}

}  // namespace engine
