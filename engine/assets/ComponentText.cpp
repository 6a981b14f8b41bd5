/*
 * Exposes just the inner "fields" object of the component JSON as text, leaving type and enabled
 * out in both directions.
 */
#include "engine/assets/ComponentText.h"

#include <nlohmann/json.hpp>

#include "engine/assets/ComponentJson.h"

namespace engine {

std::string ComponentFieldsToText(const Component& component, int indent) {
    // nlohmann::json (not ordered_json) keeps the keys sorted by name.
    const nlohmann::json json = ComponentToJson(component);
    // An unregistered type yields no "fields", so its text is an empty object.
    const nlohmann::json fields = json.contains("fields") ? json["fields"] : nlohmann::json::object();
    return fields.dump(indent);
}

bool ComponentFieldsFromText(Component& component, const std::string& text, std::string* error) {
    // With exceptions turned off, malformed text gives a discarded value instead of throwing.
    const nlohmann::ordered_json fields = nlohmann::ordered_json::parse(text, nullptr, false);
    if (fields.is_discarded() || !fields.is_object()) {
        if (error) *error = "not one JSON object of field values";
        return false;
    }
    return ComponentFromJson(component, nlohmann::ordered_json{{"fields", fields}}, error);
}

}  // namespace engine
