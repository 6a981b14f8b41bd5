#pragma once
// TypeReference: the reference of every registered component, data asset, record and enum,
// written from the reflection as Markdown (docs/components.md):
//
//     nestwork --describe-types            writes docs/components.md of the source tree
//     nestwork --describe-types FILE       writes FILE
//
// Each type gets its namespace, its base, its fields (name, type, default value as a file
// writes it, and who sets it: "public" fields are walked by remote overrides and the inspector,
// "editor" ones are set by files only, "class-wide" and "transient" ones are never written) and
// its invokable methods. Defaults come from a fresh instance of the type, made in an engine of
// its own without a scene. Types are sorted by namespace and name, so the file changes only
// where a type changed; tests/app/TypeReferenceTest.cpp keeps it current.
#include <string>

namespace engine {
class TypeRegistry;
}

namespace Nestwork::Tools {

// The command that writes the reference, for messages that ask for it to be run.
inline constexpr const char* DESCRIBE_TYPES_COMMAND = "build/app/nestwork --describe-types";

// The whole reference as Markdown. An engine must be current (defaults are made in it).
std::string DescribeTypes(const engine::TypeRegistry& registry);

// The file --describe-types writes by default: docs/components.md beside the assets folder.
std::string DefaultTypeReferencePath();

// Writes DescribeTypes of the global registry into `path` in an engine of its own; false with
// the reason.
bool WriteTypeReference(const std::string& path, std::string& error);

}  // namespace Nestwork::Tools
