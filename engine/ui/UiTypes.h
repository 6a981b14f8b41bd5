#pragma once
// RegisterUiTypes: registers the reflected types of engine/ui (components, records, enums).
// Called by engine::RegisterEngineTypes().
namespace engine {

class TypeRegistry;

void RegisterUiTypes(TypeRegistry& r);

}  // namespace engine
