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
    const std::string& Name() const { return name_; }
    const std::string& Namespace() const { return namespace_; }
    // "ns::Name", or the name alone without a namespace.
    std::string QualifiedName() const;
    TypeCategory Category() const { return category_; }
    std::type_index CppType() const { return type_; }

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
    const std::vector<std::pair<std::string, int>>& EnumValues() const { return enumValues_; }
    // Name of an enum value, or nullptr when the value has none.
    const std::string* EnumName(int value) const;
    std::optional<int> EnumValue(std::string_view name) const;

    // Components: a new, unattached instance (nullptr for other categories). Caller owns it.
    Component* NewComponent() const { return newComponent_ ? newComponent_() : nullptr; }
    // Assets and other object classes: a new instance (nullptr when not constructible). Caller owns it.
    Object* NewObject() const { return newObject_ ? newObject_() : nullptr; }
    // Records: a new default value and its deletion.
    void* NewRecord() const { return newRecord_ ? newRecord_() : nullptr; }
    void DeleteRecord(void* record) const {
        if (deleteRecord_) deleteRecord_(record);
    }
    // Records: plain assignment of a whole value.
    void AssignRecord(void* dst, const void* src) const {
        if (assignRecord_) assignRecord_(dst, src);
    }

    // The instance pointer that fields and methods of this type expect, or nullptr when the
    // object is not of this type (Object-derived categories only).
    void* InstanceOf(Object& object) const { return fromObject_ ? fromObject_(&object) : nullptr; }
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
    void SetEnumValues(std::vector<std::pair<std::string, int>> values) { enumValues_ = std::move(values); }
    Component* (*newComponent_)() = nullptr;
    Object* (*newObject_)() = nullptr;
    void* (*newRecord_)() = nullptr;
    void (*deleteRecord_)(void*) = nullptr;
    void (*assignRecord_)(void*, const void*) = nullptr;
    void* (*fromObject_)(Object*) = nullptr;

private:
    void Resolve() const;

    TypeRegistry& registry_;
    std::type_index type_;
    std::string name_;
    std::string namespace_;
    TypeCategory category_;
    std::vector<FieldInfo> ownFields_;
    std::vector<MethodInfo> ownMethods_;
    std::optional<std::type_index> baseType_;
    void* (*upcast_)(void*) = nullptr;
    std::vector<std::pair<std::string, int>> enumValues_;

    // Merged lists, built on first use (bases may be registered after their derived types).
    mutable bool resolved_ = false;
    mutable const TypeInfo* base_ = nullptr;
    mutable std::vector<FieldInfo> fields_;
    mutable std::vector<MethodInfo> methods_;
    mutable int containsRefs_ = -1;
};

}  // namespace engine
