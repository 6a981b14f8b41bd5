#pragma once
// ValueType: what the reflection layer knows about the C++ type of one field (or of one element
// of a list field): its kind and the few type-specific operations that generic code (file
// reading and writing, cloning, the inspector, remote overrides) cannot do through a void*.
//
// Supported member types and their kinds:
//   bool, int, float, double, std::string            Bool, Int, Float, Double, String
//   an enum registered with TypeRegistry::Enum       Enum (written by value name)
//   glm::vec2 / vec3 / vec4, glm::quat               Vec2 / Vec3 / Vec4, Quat (Euler degrees in files)
//   engine::Color                                    Color
//   a struct with static Describe(TypeBuilder<S>&)   Record (registered with TypeRegistry::Record)
//   engine::Ref<GameObject | Object | a Component>   ObjectRef
//   engine::Ref<an Asset type>                       AssetRef
//   engine::BindableEvent<...>                       Event (persistent calls)
//   std::vector<X>, std::array<X, N> of the above    List, Array (std::vector<bool> is not supported)
// Anything else is refused at compile time with a message naming the fix.
#include <array>
#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/events/BindableEvent.h"

namespace engine {

class GameObject;
class Component;
class Asset;
template <class T>
class TypeBuilder;

// Flags of a field; combine with |.
enum FieldFlags : uint32_t {
    Private = 0,    // editor-set but not public: files set it, remote overrides skip it
    Public = 1,     // public field: files set it, remote overrides and the inspector walk it
    ClassWide = 2,  // one value per class (per run), not per instance: never written to files
    Transient = 4,  // walked and cloned, never written to or read from files
};

enum class FieldKind {
    Bool,
    Int,
    Float,
    Double,
    String,
    Enum,
    Vec2,
    Vec3,
    Vec4,
    Quat,
    Color,
    Record,
    ObjectRef,
    AssetRef,
    Event,
    List,
    Array,
};

// Readable name of a kind ("float", "list", ...), for messages.
const char* FieldKindName(FieldKind kind);

struct ValueType {
    FieldKind kind;
    std::type_index cppType;                    // the member's C++ type
    std::type_index targetType = typeid(void);  // Enum / Record: the type; refs: the referenced class
    const ValueType* element = nullptr;         // List / Array: the element type
    size_t fixedCount = 0;                      // Array: N

    // Plain assignment *dst = *src (null for events, which are not copy-assignable).
    void (*assign)(void* dst, const void* src) = nullptr;
    // Enum: read and write as int.
    int (*getEnum)(const void* value) = nullptr;
    void (*setEnum)(void* value, int v) = nullptr;
    // Refs: read the target (nullptr when none or gone); write a target, false when the object
    // is not of the referenced class (the value is left unchanged).
    Object* (*getRef)(const void* value) = nullptr;
    bool (*setRef)(void* value, Object* target) = nullptr;
    // Refs: true when the object is of the referenced class.
    bool (*accepts)(Object* target) = nullptr;
    // List / Array: element count, resize (lists only; false for arrays of another size), element.
    size_t (*count)(const void* value) = nullptr;
    bool (*resize)(void* value, size_t n) = nullptr;
    void* (*at)(void* value, size_t i) = nullptr;
    // Event: the event's persistent calls.
    BindableEventBase* (*event)(void* value) = nullptr;

    // Cache of ValueContainsRefs (-1: not known yet); filled on first use, after registration.
    mutable signed char containsRefs = -1;
};

namespace detail {

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class X, class A>
struct IsVector<std::vector<X, A>> : std::true_type {
    using Element = X;
};
template <class T>
struct IsStdArray : std::false_type {};
template <class X, size_t N>
struct IsStdArray<std::array<X, N>> : std::true_type {
    using Element = X;
    static constexpr size_t SIZE = N;
};
template <class T>
concept HasDescribe = requires(TypeBuilder<T>& b) {
    T::Describe(b);
};
template <class>
inline constexpr bool UNSUPPORTED = false;

template <class M>
ValueType MakeValueType();

}  // namespace detail

// The process-wide descriptor of member type M (built once, immutable).
template <class M>
const ValueType& ValueTypeOf() {
    static const ValueType type = detail::MakeValueType<M>();
    return type;
}

namespace detail {

template <class M>
ValueType MakeValueType() {
    ValueType v{FieldKind::Bool, typeid(M)};
    if constexpr (std::is_copy_assignable_v<M> && !std::is_base_of_v<BindableEventBase, M>)
        v.assign = [](void* d, const void* s) { *static_cast<M*>(d) = *static_cast<const M*>(s); };
    if constexpr (std::is_same_v<M, bool>)
        v.kind = FieldKind::Bool;
    else if constexpr (std::is_same_v<M, int>)
        v.kind = FieldKind::Int;
    else if constexpr (std::is_same_v<M, float>)
        v.kind = FieldKind::Float;
    else if constexpr (std::is_same_v<M, double>)
        v.kind = FieldKind::Double;
    else if constexpr (std::is_same_v<M, std::string>)
        v.kind = FieldKind::String;
    else if constexpr (std::is_same_v<M, glm::vec2>)
        v.kind = FieldKind::Vec2;
    else if constexpr (std::is_same_v<M, glm::vec3>)
        v.kind = FieldKind::Vec3;
    else if constexpr (std::is_same_v<M, glm::vec4>)
        v.kind = FieldKind::Vec4;
    else if constexpr (std::is_same_v<M, glm::quat>)
        v.kind = FieldKind::Quat;
    else if constexpr (std::is_same_v<M, Color>)
        v.kind = FieldKind::Color;
    else if constexpr (std::is_enum_v<M>) {
        v.kind = FieldKind::Enum;
        v.targetType = typeid(M);
        v.getEnum = [](const void* p) { return static_cast<int>(*static_cast<const M*>(p)); };
        v.setEnum = [](void* p, int x) { *static_cast<M*>(p) = static_cast<M>(x); };
    } else if constexpr (IsRef<M>::value) {
        using T = typename IsRef<M>::Target;
        static_assert(std::is_same_v<T, Object> || std::is_same_v<T, GameObject> ||
                          std::is_base_of_v<Component, T> || std::is_base_of_v<Asset, T>,
                      "Ref fields must point at GameObject, Object, a Component class or an Asset class "
                      "(include the class's header before describing the field)");
        v.kind = std::is_base_of_v<Asset, T> ? FieldKind::AssetRef : FieldKind::ObjectRef;
        v.targetType = typeid(T);
        v.getRef = [](const void* p) -> Object* {
            return static_cast<Object*>(static_cast<const M*>(p)->Get());
        };
        v.setRef = [](void* p, Object* o) -> bool {
            M& r = *static_cast<M*>(p);
            if (!o) {
                r = nullptr;
                return true;
            }
            T* t = dynamic_cast<T*>(o);
            if (!t) return false;
            r = t;
            return true;
        };
        v.accepts = [](Object* o) { return o && dynamic_cast<T*>(o) != nullptr; };
    } else if constexpr (std::is_base_of_v<BindableEventBase, M>) {
        v.kind = FieldKind::Event;
        v.event = [](void* p) -> BindableEventBase* {
            return static_cast<BindableEventBase*>(static_cast<M*>(p));
        };
    } else if constexpr (IsVector<M>::value) {
        using X = typename IsVector<M>::Element;
        static_assert(!std::is_same_v<X, bool>,
                      "std::vector<bool> fields are not supported: use std::vector<int>");
        v.kind = FieldKind::List;
        v.element = &ValueTypeOf<X>();
        v.count = [](const void* p) { return static_cast<const M*>(p)->size(); };
        v.resize = [](void* p, size_t n) {
            static_cast<M*>(p)->resize(n);
            return true;
        };
        v.at = [](void* p, size_t i) -> void* { return &(*static_cast<M*>(p))[i]; };
    } else if constexpr (IsStdArray<M>::value) {
        using X = typename IsStdArray<M>::Element;
        v.kind = FieldKind::Array;
        v.element = &ValueTypeOf<X>();
        v.fixedCount = IsStdArray<M>::SIZE;
        v.count = [](const void*) { return IsStdArray<M>::SIZE; };
        v.resize = [](void*, size_t n) { return n == IsStdArray<M>::SIZE; };
        v.at = [](void* p, size_t i) -> void* { return &(*static_cast<M*>(p))[i]; };
    } else if constexpr (std::is_class_v<M> && HasDescribe<M>) {
        static_assert(std::is_default_constructible_v<M> && std::is_copy_assignable_v<M>,
                      "record fields must be default-constructible and copyable");
        v.kind = FieldKind::Record;
        v.targetType = typeid(M);
    } else {
        static_assert(
            UNSUPPORTED<M>,
            "unsupported field type: use bool/int/float/double/std::string, a registered enum, glm "
            "vectors or quat, engine::Color, engine::Ref<...>, engine::BindableEvent<...>, "
            "std::vector/std::array of these, or a struct with static Describe(engine::TypeBuilder<S>&)");
    }
    return v;
}

}  // namespace detail
}  // namespace engine
