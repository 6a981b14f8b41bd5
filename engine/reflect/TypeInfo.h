#pragma once
// TypeInfo: a registered type (component, record, asset, enum or other engine class): its name,
// its fields and methods (those of its registered base first, then its own in declaration
// order), and how to make and recognise instances.
//
// Made and filled by TypeRegistry and TypeBuilder; everything else reads it.
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/reflect/FieldInfo.h"
#include "engine/reflect/MethodInfo.h"

namespace engine {

class Object;
class Component;
class TypeRegistry;

enum class TypeCategory { Component, Record, Asset, Enum, Class };

class TypeInfo {
public:
    TypeInfo(TypeRegistry& registry, std::type_index type, std::string name, std::string ns,
             TypeCategory category);

    // Class name without namespace ("BoxCollider"), as written in files.
    const std::string& Name() const { return _name; }
    const std::string& Namespace() const { return _namespace; }
    // "ns::Name", or the name alone without a namespace.
    std::string QualifiedName() const;
    TypeCategory Category() const { return _category; }
    std::type_index CppType() const { return _type; }

    // The registered base class (declared with TypeBuilder::Base), or nullptr.
    const TypeInfo* Base() const;
    // True when this is `other` or derives from it through registered bases.
    bool IsA(const TypeInfo& other) const;

    // Fields: the base's first, then this type's own, in declaration order.
    const std::vector<FieldInfo>& Fields() const;
    const FieldInfo* FindField(std::string_view name) const;
    // Methods: the base's first, then this type's own. A derived method hides a base one of the
    // same name.
    const std::vector<MethodInfo>& Methods() const;
    const MethodInfo* FindMethod(std::string_view name) const;

    // Enums: value names and values in declaration order.
    const std::vector<std::pair<std::string, int>>& EnumValues() const { return _enumValues; }
    // Name of an enum value, or nullptr when the value has none.
    const std::string* EnumName(int value) const;
    std::optional<int> EnumValue(std::string_view name) const;

    // Components: a new, unattached instance (nullptr for other categories). Caller owns it.
    Component* NewComponent() const { return newComponent ? newComponent() : nullptr; }
    // Assets and other object classes: a new instance (nullptr when not constructible). Caller owns it.
    Object* NewObject() const { return newObject ? newObject() : nullptr; }
    // Records: a new default value and its deletion.
    void* NewRecord() const { return newRecord ? newRecord() : nullptr; }
    void DeleteRecord(void* record) const {
        if (deleteRecord) deleteRecord(record);
    }
    // Records: plain assignment of a whole value.
    void AssignRecord(void* dst, const void* src) const {
        if (assignRecord) assignRecord(dst, src);
    }

    // The instance pointer that fields and methods of this type expect, or nullptr when the
    // object is not of this type (Object-derived categories only).
    void* InstanceOf(Object& object) const { return fromObject ? fromObject(&object) : nullptr; }
    const void* InstanceOf(const Object& object) const { return InstanceOf(const_cast<Object&>(object)); }

    // True when a value of this type holds object or asset references or events somewhere
    // (cloning copies such values field by field and remaps them).
    bool ContainsRefs() const;

    // --- Filled by TypeRegistry / TypeBuilder.
    void AddField(FieldInfo field);
    // Gives the field declared last its sensible range (TypeBuilder::Range).
    void SetLastFieldRange(double minimum, double maximum);
    void AddMethod(MethodInfo method);
    void SetBase(std::type_index base, void* (*upcast)(void*));
    void SetEnumValues(std::vector<std::pair<std::string, int>> values) { _enumValues = std::move(values); }
    Component* (*newComponent)() = nullptr;
    Object* (*newObject)() = nullptr;
    void* (*newRecord)() = nullptr;
    void (*deleteRecord)(void*) = nullptr;
    void (*assignRecord)(void*, const void*) = nullptr;
    void* (*fromObject)(Object*) = nullptr;

private:
    void Resolve() const;

    TypeRegistry& _registry;
    std::type_index _type;
    std::string _name;
    std::string _namespace;
    TypeCategory _category;
    std::vector<FieldInfo> _ownFields;
    std::vector<MethodInfo> _ownMethods;
    std::optional<std::type_index> _baseType;
    void* (*_upcast)(void*) = nullptr;
    std::vector<std::pair<std::string, int>> _enumValues;

    // Merged lists, built on first use (bases may be registered after their derived types).
    mutable bool _resolved = false;
    mutable const TypeInfo* _base = nullptr;
    mutable std::vector<FieldInfo> _fields;
    mutable std::vector<MethodInfo> _methods;
    mutable int _containsRefs = -1;
};

}  // namespace engine
