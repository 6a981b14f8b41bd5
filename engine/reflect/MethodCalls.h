#pragma once
// Calling reflected methods by name: the method invoker behind BindableEvent persistent calls
// and editor buttons.
#include <string>

#include "engine/events/BindableEvent.h"

namespace engine {

class Object;

// Calls `method` on target (looked up on the target's registered dynamic type, bases included)
// with an optional argument. False, with an error logged that names the type and method, when
// the type is not registered, the method is unknown or the argument does not fit.
bool InvokeMethodByName(Object& target, const std::string& method, const CallArgument& argument);

// Installs InvokeMethodByName as BindableEvent's method invoker (done by RegisterReflectTypes).
void InstallMethodInvoker();

}  // namespace engine
