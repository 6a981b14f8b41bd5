#pragma once
// RegisterTutorialTypes: the reflected types of the swipe tutorial and the finger simulator.
namespace engine {
class TypeRegistry;
}

namespace TamberTemplate::UI {
void RegisterTutorialTypes(engine::TypeRegistry& r);
}
