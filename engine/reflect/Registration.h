#pragma once
// NESTWORK_REGISTER: registers a reflected type with one line next to its class, in the class's
// .cpp file, instead of in a list kept somewhere else:
//
//     NESTWORK_REGISTER(r.Component<GameManager>());
//     NESTWORK_REGISTER(r.Enum<GameState>({{"Vehicle", 0}, {"House", 1}}));
//     NESTWORK_REGISTER(r.Record<CameraController::VirtualCamera>("CameraController.VirtualCamera"));
//
// The argument is a call on `r`, the registry (engine/reflect/TypeRegistry.h). The line only
// queues the call at static initialisation; engine::RegisterEngineTypes() runs every queued call,
// after the engine's own types, each time it is called (registering again returns the existing
// entry). A static library with such lines must be linked whole, or the linker drops the files
// that nothing else refers to: cmake's nestwork_layer() links the template and game layers so.
#include "engine/reflect/TypeRegistry.h"

namespace engine {

namespace detail {
using QueuedRegistration = void (*)(TypeRegistry& r);
// Adds a registration to the queue (static initialisation only); returns true.
bool QueueRegistration(QueuedRegistration registration);
}  // namespace detail

// Runs every queued registration on the global registry, in the order they were queued (link
// order). Called by RegisterEngineTypes().
void RunQueuedRegistrations();

}  // namespace engine

#define NESTWORK_REGISTER_JOIN2(a, b) a##b
#define NESTWORK_REGISTER_JOIN(a, b) NESTWORK_REGISTER_JOIN2(a, b)
#define NESTWORK_REGISTER(...)                                                                 \
    [[maybe_unused]] static const bool NESTWORK_REGISTER_JOIN(_nestworkRegistered, __LINE__) = \
        ::engine::detail::QueueRegistration([](::engine::TypeRegistry& r) { __VA_ARGS__; })
