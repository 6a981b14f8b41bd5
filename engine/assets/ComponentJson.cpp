/*
 * Turns a component into JSON and back by way of its registered type, with a FileRefCodec handling
 * the references among its fields. Writing goes straight from the live component. Reading checks
 * the outer keys, decodes the fields into a scratch component and copies them over only when all
 * were read. Both directions take the asset database from the component's own engine where it has
 * one.
 */
#include "engine/assets/ComponentJson.h"

#include <memory>
#include <fmt/format.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/FileRefCodec.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/reflect/ValueCopy.h"

namespace engine {
namespace {

// A component without a game object falls back to the current engine. With no engine either the
// result is null, and the codec then refuses template and asset references other than null.
AssetDatabase* DatabaseOf(const Component& c) {
    if (c.gameObject()) return &c.Engine().GetSystem<AssetDatabase>();
    engine::Engine* e = Engine::CurrentOrNull();
    return e ? &e->GetSystem<AssetDatabase>() : nullptr;
}

// Returns false so that a caller can report and fail in one statement; without an error string the
// message goes to the log instead of being lost.
bool Report(std::string message, std::string* error) {
    if (error)
        *error = std::move(message);
    else
        Log::Error(message);
    return false;
}

}  // namespace

nlohmann::ordered_json ComponentToJson(const Component& component) {
    const TypeInfo* type = TypeRegistry::Global().TypeOf(component);
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    if (!type) {
        Log::Error(
            fmt::format("ComponentToJson: {} is not registered; register it with TypeRegistry::Component",
                        component.TypeName()));
        out["type"] = component.TypeName();
        return out;
    }
    FileRefCodec codec(DatabaseOf(component));
    out["type"] = type->Name();
    out["enabled"] = component.IsEnabled();
    out["fields"] = WriteFields(*type, type->InstanceOf(component), codec);
    return out;
}

bool ComponentFromJson(Component& component, const nlohmann::ordered_json& in, std::string* error) {
    const TypeInfo* type = TypeRegistry::Global().TypeOf(component);
    if (!type || !type->newComponent)
        return Report(
            fmt::format("ComponentFromJson: {} is not a registered component type", component.TypeName()),
            error);
    if (!in.is_object())
        return Report(fmt::format("{}: expected {{\"fields\": {{...}}}}, got {}", type->Name(), in.dump()),
                      error);
    // An "id" is let through but not used. Any other key fails, so a misspelt "field" is reported
    // rather than silently setting nothing.
    for (auto it = in.begin(); it != in.end(); ++it)
        if (it.key() != "type" && it.key() != "enabled" && it.key() != "fields" && it.key() != "id")
            return Report(fmt::format("{}: unknown key '{}' (type, enabled, fields)", type->Name(), it.key()),
                          error);
    if (auto t = in.find("type"); t != in.end() && (!t->is_string() || t->get<std::string>() != type->Name()))
        return Report(fmt::format("{}: the text is for a component of type {}", type->Name(), t->dump()),
                      error);
    auto enabled = in.find("enabled");
    if (enabled != in.end() && !enabled->is_boolean())
        return Report(fmt::format("{}: field 'enabled': expected true or false", type->Name()), error);

    if (auto f = in.find("fields"); f != in.end()) {
        // Read into a scratch instance first, so a bad text changes nothing.
        std::unique_ptr<Component> scratch(type->NewComponent());
        // The database is looked up from the target, since the scratch was created on its own.
        FileRefCodec codec(DatabaseOf(component));
        codec.SetIdsAllowed(
            false, "component JSON has no object ids: references are {\"handle\": [index, generation]}");
        codec.SetHandlesAllowed(true);
        ValueError ve;
        if (!ReadFields(*type, type->InstanceOf(*scratch), *f, codec, ve))
            return Report(fmt::format("{}: field '{}': {}", type->Name(), ve.field, ve.message), error);
        void* to = type->InstanceOf(component);
        const void* from = type->InstanceOf(*scratch);
        // Walks the keys of the text, not the fields of the type: for {"speed": 90} only speed is
        // copied. The scratch's other fields hold a new component's values and would overwrite the
        // target's. FindField is expected to succeed because ReadFields has already accepted these
        // keys.
        for (auto it = f->begin(); it != f->end(); ++it) {
            const FieldInfo* field = type->FindField(it.key());
            CopyValue(field->Type(), field->Address(to), field->Address(from), nullptr);
        }
    }
    // Done last, after every check that can fail, so a rejected text never switches the component
    // on or off, and SetEnabled runs with the new field values in place.
    if (enabled != in.end()) component.SetEnabled(enabled->get<bool>());
    return true;
}

}  // namespace engine
