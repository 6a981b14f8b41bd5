#pragma once
// RegisterGameplayTypes: the reflected types of the house-building gameplay (components, enums).
namespace engine {
class TypeRegistry;
}

namespace Nestwork {
void RegisterGameplayTypes(engine::TypeRegistry& r);
}
