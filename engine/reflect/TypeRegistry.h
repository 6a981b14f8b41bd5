#pragma once
// TypeRegistry: the process-wide table of reflected types.
//
// The engine registers its types by explicit functions, one per folder (RegisterReflectTypes,
// RegisterPhysicsTypes, ...), called from engine::RegisterEngineTypes() (engine/reflect/
// EngineTypes.h). Template and game classes register themselves with one line next to the class
// (NESTWORK_REGISTER, engine/reflect/Registration.h), run by the same RegisterEngineTypes().
// Registering a type again returns the existing entry (registration functions may run more than
// once, e.g. once per test). Main thread only.
//
//     void RegisterPhysicsTypes(engine::TypeRegistry& r) {
//         r.Component<BoxCollider>("BoxCollider", "engine");      // calls BoxCollider::Describe
//         r.Record<ContactFilter>("ContactFilter", "engine");
//         r.Enum<ForceMode>("ForceMode", {{"Force", 0}, {"Impulse", 1}});
//     }
//
// Without a name, the name and namespace are read off the C++ type: Nestwork::GameManager is
// "GameManager" in "Nestwork". A nested type passes its name as "Outer.Inner"
// (r.Record<CameraController::VirtualCamera>("CameraController.VirtualCamera")); its namespace
// is still read off the type.
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/ComponentHooks.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

class TypeRegistry {
public:
    TypeRegistry() = default;
    TypeRegistry(const TypeRegistry&) = delete;
    TypeRegistry& operator=(const TypeRegistry&) = delete;

    // The process-wide registry.
    static TypeRegistry& Global();

    // A component class (derives engine::Component); its static Describe(TypeBuilder<T>&), when
    // present, declares fields and methods. Files can create it when it is default-constructible
    // and not abstract (an abstract base is registered for its fields, methods and IsA).
    template <class T>
    TypeInfo& Component(const char* name, const char* ns);
    template <class T>
    TypeInfo& Component(const char* name = nullptr) {
        return Component<T>(Named<T>(name));
    }
    // A plain serialisable struct (default-constructible, copyable) with static Describe.
    template <class T>
    TypeInfo& Record(const char* name, const char* ns);
    template <class T>
    TypeInfo& Record(const char* name = nullptr) {
        return Record<T>(Named<T>(name));
    }
    // A data asset class (derives engine::Asset; default-constructible to be loadable from
    // *.asset.json files).
    template <class T>
    TypeInfo& Asset(const char* name, const char* ns);
    template <class T>
    TypeInfo& Asset(const char* name = nullptr) {
        return Asset<T>(Named<T>(name));
    }
    // Another Object class whose methods are invokable by name (e.g. GameObject::SetActive).
    template <class T>
    TypeInfo& Class(const char* name, const char* ns, void (*describe)(TypeBuilder<T>&) = nullptr);
    // An enum written by value name in files.
    template <class E>
    TypeInfo& Enum(const char* name, std::vector<std::pair<std::string, int>> values, const char* ns = "");
    template <class E>
    TypeInfo& Enum(std::vector<std::pair<std::string, int>> values, const char* name = nullptr) {
        TypeName n = Named<E>(name);
        return Enum<E>(n.name.c_str(), std::move(values), n.ns.c_str());
    }

    // Looks a type up by its name ("BoxCollider") or qualified name ("engine::BoxCollider");
    // nullptr when unknown.
    const TypeInfo* Find(const std::string& name) const;
    const TypeInfo* Find(std::type_index type) const;
    template <class T>
    const TypeInfo* Find() const {
        return Find(std::type_index(typeid(T)));
    }
    // The registered type of an object's dynamic class, or nullptr.
    const TypeInfo* TypeOf(const Object& object) const;
    // Every registered type, in registration order.
    std::vector<const TypeInfo*> Types() const;

    // The name and namespace of a C++ type as registered without an explicit namespace: the last
    // `name` segments ("Outer.Inner" counts two; nullptr: one) of its qualified C++ name are the
    // name, the rest is the namespace.
    struct TypeName {
        std::string name, ns;
    };
    static TypeName NameOf(const std::type_info& type, const char* name);

private:
    template <class T>
    static TypeName Named(const char* name) {
        return NameOf(typeid(T), name);
    }
    template <class T>
    TypeInfo& Component(const TypeName& n) {
        return Component<T>(n.name.c_str(), n.ns.c_str());
    }
    template <class T>
    TypeInfo& Record(const TypeName& n) {
        return Record<T>(n.name.c_str(), n.ns.c_str());
    }
    template <class T>
    TypeInfo& Asset(const TypeName& n) {
        return Asset<T>(n.name.c_str(), n.ns.c_str());
    }

    // Returns the entry for type, creating it when new (isNew tells which).
    TypeInfo& Entry(std::type_index type, const char* name, const char* ns, TypeCategory category,
                    bool& isNew);

    std::vector<std::unique_ptr<TypeInfo>> _types;
    std::unordered_map<std::type_index, TypeInfo*> _byType;
    std::unordered_map<std::string, TypeInfo*> _byName;
};

// ---------------------------------------------------------------------------------------------

template <class T>
TypeInfo& TypeRegistry::Component(const char* name, const char* ns) {
    static_assert(std::is_base_of_v<engine::Component, T>, "Component<T>: T must derive engine::Component");
    bool isNew = false;
    TypeInfo& info = Entry(typeid(T), name, ns, TypeCategory::Component, isNew);
    if (!isNew) return info;
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        info.newComponent = []() -> engine::Component* { return detail::ComponentHooks::New<T>(); };
    info.fromObject = [](Object* o) -> void* { return dynamic_cast<T*>(o); };
    if constexpr (detail::HasDescribe<T>) {
        TypeBuilder<T> builder(info);
        T::Describe(builder);
    }
    return info;
}

template <class T>
TypeInfo& TypeRegistry::Record(const char* name, const char* ns) {
    static_assert(std::is_default_constructible_v<T> && std::is_copy_assignable_v<T>,
                  "Record<T>: T must be default-constructible and copyable");
    static_assert(detail::HasDescribe<T>, "Record<T>: T needs static void Describe(engine::TypeBuilder<T>&)");
    bool isNew = false;
    TypeInfo& info = Entry(typeid(T), name, ns, TypeCategory::Record, isNew);
    if (!isNew) return info;
    info.newRecord = []() -> void* { return new T(); };
    info.deleteRecord = [](void* p) { delete static_cast<T*>(p); };
    info.assignRecord = [](void* d, const void* s) { *static_cast<T*>(d) = *static_cast<const T*>(s); };
    TypeBuilder<T> builder(info);
    T::Describe(builder);
    return info;
}

template <class T>
TypeInfo& TypeRegistry::Asset(const char* name, const char* ns) {
    static_assert(std::is_base_of_v<engine::Asset, T>, "Asset<T>: T must derive engine::Asset");
    bool isNew = false;
    TypeInfo& info = Entry(typeid(T), name, ns, TypeCategory::Asset, isNew);
    if (!isNew) return info;
    if constexpr (std::is_default_constructible_v<T>) info.newObject = []() -> Object* { return new T(); };
    info.fromObject = [](Object* o) -> void* { return dynamic_cast<T*>(o); };
    if constexpr (detail::HasDescribe<T>) {
        TypeBuilder<T> builder(info);
        T::Describe(builder);
    }
    return info;
}

template <class T>
TypeInfo& TypeRegistry::Class(const char* name, const char* ns, void (*describe)(TypeBuilder<T>&)) {
    static_assert(std::is_base_of_v<Object, T>, "Class<T>: T must derive engine::Object");
    bool isNew = false;
    TypeInfo& info = Entry(typeid(T), name, ns, TypeCategory::Class, isNew);
    if (!isNew) return info;
    info.fromObject = [](Object* o) -> void* { return dynamic_cast<T*>(o); };
    TypeBuilder<T> builder(info);
    if (describe)
        describe(builder);
    else if constexpr (detail::HasDescribe<T>)
        T::Describe(builder);
    return info;
}

template <class E>
TypeInfo& TypeRegistry::Enum(const char* name, std::vector<std::pair<std::string, int>> values,
                             const char* ns) {
    static_assert(std::is_enum_v<E>, "Enum<E>: E must be an enum");
    bool isNew = false;
    TypeInfo& info = Entry(typeid(E), name, ns, TypeCategory::Enum, isNew);
    if (isNew) info.SetEnumValues(std::move(values));
    return info;
}

}  // namespace engine
