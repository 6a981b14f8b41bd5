/*
 * Links a component to its game object and, through it, to the engine. Enabling and routines are
 * passed on to the engine after checks on the component's own state, while type names come from
 * C++ run-time type information.
 */
#include "engine/core/Component.h"

#include <cxxabi.h>
#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace engine {

Component::~Component() = default;

Transform* Component::transform() const {
    return _gameObject->transform();
}

engine::Engine& Component::Engine() const {
    return _gameObject->Engine();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    if (_gameObject) Engine().NoteStructureChange();
    // The flag is already stored, so a component not yet awake or on an inactive object keeps the
    // setting without an engine call here.
    if (!_awoken || _destroyed || !_gameObject->ActiveInHierarchy()) return;
    if (enabled)
        Engine().EnableComponent(*this);
    else
        Engine().DisableComponent(*this);
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && !_destroyed && _gameObject && _gameObject->ActiveInHierarchy();
}

std::string detail::DemangledName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, so it is copied into the string before being
    // freed; on failure the raw name is used.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : type.name();
    std::free(demangled);
    return name;
}

std::string Component::TypeName() const {
    // typeid on the object gives the most derived class, so engine::CameraBrain yields
    // "CameraBrain".
    std::string name = detail::DemangledName(typeid(*this));
    auto colon = name.rfind("::");
    if (colon != std::string::npos) name = name.substr(colon + 2);
    auto angle = name.find('<');
    if (angle != std::string::npos) name = name.substr(0, angle);
    return name;
}

RoutineId Component::StartRoutine(Routine routine) {
    // _enabled is not tested: a disabled component on an active object passes. A refusal returns
    // 0.
    if (!_gameObject->ActiveInHierarchy() || _destroyed) {
        Log::Error(fmt::format("Routine couldn't be started because the game object '{}' is inactive",
                               _gameObject->Name()));
        return 0;
    }
    return Engine().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
    Engine().Routines().Stop(id);
}

void Component::StopAllRoutines() {
    Engine().Routines().StopAllOf(*this);
}

}  // namespace engine
