#pragma once
// A component to and from JSON, in the form scene files use for components:
//     {"type": "Spinner", "enabled": true, "fields": {"speed": 90, "axis": [0, 1, 0]}}
// References to objects are written as live handles (or {"template": path} for template
// prototypes), assets by path. Reading sets only the fields the text names; the others keep
// their values. A text that does not fit leaves the component unchanged.
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

class Component;

// The component's registered type, enabled flag and every serialised field. For an
// unregistered type: {"type": <class name>} and an error logged.
nlohmann::ordered_json ComponentToJson(const Component& component);
// Reads "fields" (and "enabled") into the component; "type", when present, must be the
// component's type. False with *error (or a logged error) and the component unchanged on failure.
bool ComponentFromJson(Component& component, const nlohmann::ordered_json& in, std::string* error = nullptr);

}  // namespace engine
