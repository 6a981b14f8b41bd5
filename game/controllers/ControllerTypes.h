#pragma once
// Registration of the reflected types of game/controllers. Add one line per type in
// ControllerTypes.cpp.
namespace engine {
class TypeRegistry;
}

void RegisterControllerTypes(engine::TypeRegistry& r);
