#pragma once
// Registration of the reflected types of game/services. Add one line per type in ServiceTypes.cpp.
namespace engine {
class TypeRegistry;
}

void RegisterServiceTypes(engine::TypeRegistry& r);
