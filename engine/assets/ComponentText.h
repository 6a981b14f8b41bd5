#pragma once
// A component's serialised fields as the text of one JSON object, and back, for code that keeps
// field values in files of its own (e.g. the remote-parameter export) without a JSON library:
//     {"cradleSpeed": 4.5, "levelFunnel": "1,2,3"}
#include <string>

namespace engine {

class Component;

// The "fields" object of the component's JSON form (engine/assets/ComponentJson.h), keys in name
// order, indented by `indent` spaces (negative: one line).
std::string ComponentFieldsToText(const Component& component, int indent = 4);
// Sets the fields the text names; the others keep their values. False with *error, and the
// component unchanged, when the text is not one JSON object or a value does not fit its field.
bool ComponentFieldsFromText(Component& component, const std::string& text, std::string* error);

}  // namespace engine
