#pragma once
// Registers the reflected types of game/ui (screens, transitions, text widgets, debug panel).
namespace engine {
class TypeRegistry;
}

namespace TamberTemplate::UI {

void RegisterGameUiTypes(engine::TypeRegistry& r);

}  // namespace TamberTemplate::UI
