/*
 * Runs an event's data-driven calls by method name through one shared function pointer, which
 * SetMethodInvoker must set beforehand.
 */
#include "engine/events/BindableEvent.h"
#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine {
namespace {
MethodInvoker g_invoker = nullptr;
}

void SetMethodInvoker(MethodInvoker invoker) {
    g_invoker = invoker;
}
MethodInvoker GetMethodInvoker() {
    return g_invoker;
}

void BindableEventBase::InvokePersistent(const CallArgument* eventArgument) const {
    if (_persistent.empty()) return;
    // Copy: a called method may edit this event's list.
    std::vector<PersistentCall> calls = _persistent;
    for (const PersistentCall& call : calls) {
        Object* target = call.target.Get();
        if (!target) continue;
        if (!g_invoker) {
            Log::Error(
                fmt::format("Cannot call '{}' from an event: no method invoker is installed", call.method));
            return;
        }
        // An event without arguments passes null here, so a call marked passEventArgument then
        // falls back to its stored argument.
        const CallArgument& arg = (call.passEventArgument && eventArgument) ? *eventArgument : call.argument;
        g_invoker(*target, call.method, arg);
    }
}

}  // namespace engine
