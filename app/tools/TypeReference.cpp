#include "app/tools/TypeReference.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/reflect/FieldInfo.h"
#include "engine/reflect/MethodInfo.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/reflect/ValueJson.h"

namespace Nestwork::Tools {
namespace {

using Json = nlohmann::ordered_json;

// References of a fresh instance point nowhere: written as none.
class NoRefs : public engine::RefCodec {
public:
    bool ReadObjectRef(const Json&, const engine::ValueType&, engine::Object*& out, std::string&) override {
        out = nullptr;
        return true;
    }
    bool ReadAssetRef(const Json&, const engine::ValueType&, engine::Object*& out, std::string&) override {
        out = nullptr;
        return true;
    }
    Json WriteObjectRef(const engine::Object*) override { return nullptr; }
    Json WriteAssetRef(const engine::Object*) override { return nullptr; }
};

std::string TypeName(const engine::TypeRegistry& registry, std::type_index type, const char* fallback) {
    const engine::TypeInfo* info = registry.Find(type);
    return info ? info->Name() : fallback;
}

std::string FieldType(const engine::TypeRegistry& registry, const engine::ValueType& type) {
    using engine::FieldKind;
    switch (type.kind) {
        case FieldKind::Enum:
            return "enum " + TypeName(registry, type.targetType, "?");
        case FieldKind::Record:
            return TypeName(registry, type.targetType, "record");
        case FieldKind::ObjectRef:
            return "reference to " + TypeName(registry, type.targetType, "Object");
        case FieldKind::AssetRef:
            return "asset " + TypeName(registry, type.targetType, "Asset");
        case FieldKind::List:
            return "list of " + FieldType(registry, *type.element);
        case FieldKind::Array:
            return fmt::format("{} x {}", type.fixedCount, FieldType(registry, *type.element));
        default:
            return engine::FieldKindName(type.kind);
    }
}

// JSON with floats in their shortest form (0.1, not 0.10000000149011612).
std::string Compact(const Json& value) {
    if (value.is_number_float()) {
        const double d = value.get<double>();
        if (std::isfinite(d) && static_cast<double>(static_cast<float>(d)) == d)
            return fmt::format("{}", static_cast<float>(d));
        return value.dump();
    }
    if (value.is_array()) {
        std::string out = "[";
        for (size_t i = 0; i < value.size(); ++i) out += (i ? ", " : "") + Compact(value[i]);
        return out + "]";
    }
    if (value.is_object()) {
        std::string out = "{";
        bool first = true;
        for (const auto& [key, item] : value.items()) {
            out += (first ? "" : ", ") + Json(key).dump() + ": " + Compact(item);
            first = false;
        }
        return out + "}";
    }
    return value.dump();
}

// A table cell: pipes escaped, very long defaults cut.
std::string Cell(std::string text) {
    constexpr size_t LONGEST = 120;
    if (text.size() > LONGEST) text = text.substr(0, LONGEST) + " …";
    std::string out;
    for (const char c : text) {
        if (c == '|') out += "\\|";
        else if (c == '\n') out += ' ';
        else out += c;
    }
    return out;
}

const char* Access(const engine::FieldInfo& field) {
    if (field.IsClassWide()) return "class-wide";
    if ((field.Flags() & engine::FieldFlags::Transient) != 0) return "transient";
    return field.IsPublic() ? "public" : "editor";
}

// A fresh instance of the type, for its defaults; null when the type cannot be made.
struct Instance {
    const engine::TypeInfo& type;
    std::unique_ptr<engine::Component> component;
    std::unique_ptr<engine::Object> object;
    void* record = nullptr;
    void* pointer = nullptr;
    explicit Instance(const engine::TypeInfo& t) : type(t) {
        switch (t.Category()) {
            case engine::TypeCategory::Component:
                component.reset(t.NewComponent());
                if (component) pointer = t.InstanceOf(*component);
                break;
            case engine::TypeCategory::Asset:
                object.reset(t.NewObject());
                if (object) pointer = t.InstanceOf(*object);
                break;
            case engine::TypeCategory::Record:
                record = t.NewRecord();
                pointer = record;
                break;
            default:
                break;
        }
    }
    ~Instance() {
        if (record) type.DeleteRecord(record);
    }
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;
};

void DescribeType(const engine::TypeRegistry& registry, const engine::TypeInfo& type, std::string& out) {
    out += fmt::format("### {}\n\n", type.Name());
    std::string line = type.Namespace().empty() ? "" : fmt::format("Namespace `{}`", type.Namespace());
    if (const engine::TypeInfo* base = type.Base())
        line += (line.empty() ? "Derives from " : "; derives from ") + fmt::format("`{}`", base->Name());
    if (type.Category() == engine::TypeCategory::Component && !std::unique_ptr<engine::Component>(type.NewComponent()))
        line += (line.empty() ? "" : "; ") + std::string("abstract (a base of other components)");
    if (!line.empty()) out += line + ".\n\n";
    if (type.Category() == engine::TypeCategory::Enum) {
        std::vector<std::string> values;
        for (const auto& [name, value] : type.EnumValues()) values.push_back(fmt::format("`{}` ({})", name, value));
        out += "Values: " + fmt::format("{}", fmt::join(values, ", ")) + ".\n\n";
        return;
    }
    if (type.Fields().empty()) {
        out += "No fields.\n\n";
    } else {
        Instance instance(type);
        NoRefs refs;
        out += "| Field | Type | Default | Set by |\n|---|---|---|---|\n";
        for (const engine::FieldInfo& field : type.Fields()) {
            std::string value = "—";
            if (instance.pointer && field.Type().kind != engine::FieldKind::Event)
                value = Compact(engine::WriteValue(field.Type(), field.Address(instance.pointer), refs));
            else if (field.Type().kind == engine::FieldKind::Event)
                value = "[]";
            out += fmt::format("| `{}` | {} | `{}` | {} |\n", field.Name(), Cell(FieldType(registry, field.Type())),
                               Cell(value), Access(field));
        }
        out += "\n";
    }
    if (!type.Methods().empty()) {
        std::vector<std::string> names;
        for (const engine::MethodInfo& m : type.Methods()) names.push_back("`" + m.Name() + "`");
        out += "Methods callable by name (events, buttons): " + fmt::format("{}", fmt::join(names, ", ")) + ".\n\n";
    }
}

}  // namespace

std::string DescribeTypes(const engine::TypeRegistry& registry) {
    struct Section {
        engine::TypeCategory category;
        const char* title;
        const char* about;
    };
    const Section sections[] = {
        {engine::TypeCategory::Component, "Components",
         "Added to objects in scene and template files: `{\"type\": \"Name\", \"fields\": {...}}`."},
        {engine::TypeCategory::Asset, "Data assets",
         "Files `*.asset.json` read through the asset database: `{\"type\": \"Name\", \"fields\": {...}}`."},
        {engine::TypeCategory::Record, "Records", "Values of fields, written as JSON objects of their fields."},
        {engine::TypeCategory::Enum, "Enums", "Written by value name in files (a number is read too)."},
    };
    std::vector<const engine::TypeInfo*> types = registry.Types();
    std::sort(types.begin(), types.end(), [](const engine::TypeInfo* a, const engine::TypeInfo* b) {
        return std::tie(a->Namespace(), a->Name()) < std::tie(b->Namespace(), b->Name());
    });
    std::string out =
        "# Component reference\n\n"
        "Every component, data asset, record and enum the game registers, with its fields, their types\n"
        "and default values, from the reflection. Written by `" +
        std::string(DESCRIBE_TYPES_COMMAND) +
        "`:\ndo not edit it by hand (tests/app/TypeReferenceTest.cpp compares it with what the command\n"
        "writes). What each part is for, by task: [template.md](template.md).\n\n";
    for (const Section& section : sections) {
        size_t count = 0;
        for (const engine::TypeInfo* t : types) count += t->Category() == section.category;
        out += fmt::format("## {} ({})\n\n{}\n\n", section.title, count, section.about);
        for (const engine::TypeInfo* t : types)
            if (t->Category() == section.category) DescribeType(registry, *t, out);
    }
    while (out.size() > 1 && out[out.size() - 1] == '\n' && out[out.size() - 2] == '\n') out.pop_back();
    return out;
}

std::string DefaultTypeReferencePath() {
    return (std::filesystem::path(NESTWORK_ASSETS_DIR).parent_path() / "docs" / "components.md").string();
}

bool WriteTypeReference(const std::string& path, std::string& error) {
    engine::EngineOptions options;
    options.dataFolder = "";  // nothing is saved: no scene runs
    engine::Engine engine(options);
    const std::string text = DescribeTypes(engine::TypeRegistry::Global());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.flush();
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace Nestwork::Tools
