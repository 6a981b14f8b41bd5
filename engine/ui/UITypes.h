#pragma once
// RegisterUITypes: registers the reflected types of engine/ui (components, records, enums).
// Called by engine::RegisterEngineTypes().
namespace engine {

class TypeRegistry;

void RegisterUITypes(TypeRegistry& r);

}  // namespace engine
