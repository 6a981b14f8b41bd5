#pragma once
// RegisterHelperTypes: the reflected types of the template's helpers (utilities and relays).
namespace engine {
class TypeRegistry;
}

namespace TamberTemplate::Helper {
void RegisterHelperTypes(engine::TypeRegistry& r);
}
