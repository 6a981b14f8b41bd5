#pragma once
// Registration of the reflected types of game/core. Add one line per type in CoreTypes.cpp.
namespace engine {
class TypeRegistry;
}

void RegisterCoreTypes(engine::TypeRegistry& r);
