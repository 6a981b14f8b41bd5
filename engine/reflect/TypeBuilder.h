#pragma once
// TypeBuilder<T>: declares the fields and invokable methods of T, once, in T's Describe:
//
//     void MyComp::Describe(engine::TypeBuilder<MyComp>& t) {
//         t.Base<MyBase>();                                             // base's fields come first
//         t.Field("moveSpeed", &MyComp::moveSpeed);                     // public, editor-set
//         t.Field("_count", &MyComp::_count, engine::FieldFlags::Private);
//         t.ClassWideField("instanceCount", &MyComp::InstanceCountStorage);  // int& (*)()
//         t.Method("Play", &MyComp::Play);                              // void()
//         t.Method("SetSpeed", &MyComp::SetSpeed);                      // void(float)
//     }
//
// Method parameters: none, or one of bool, int, float, std::string (by value or const&), or a
// pointer to GameObject, Object or a Component class. The return value, if any, is ignored.
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/reflect/TypeInfo.h"

namespace engine {

namespace detail {

template <class T, class C, class M>
class MemberAccess final : public FieldAccess {
public:
    explicit MemberAccess(M C::*member) : _member(member) {}
    void* Address(void* instance) const override { return &(static_cast<T*>(instance)->*_member); }

private:
    M C::*_member;
};

template <class M>
class StorageAccess final : public FieldAccess {
public:
    explicit StorageAccess(M& (*storage)()) : _storage(storage) {}
    void* Address(void*) const override { return &_storage(); }

private:
    M& (*_storage)();
};

template <class P>
constexpr ArgKind ArgKindOf() {
    using D = std::remove_cvref_t<P>;
    if constexpr (std::is_same_v<D, bool>)
        return ArgKind::Bool;
    else if constexpr (std::is_same_v<D, int>)
        return ArgKind::Int;
    else if constexpr (std::is_same_v<D, float>)
        return ArgKind::Float;
    else if constexpr (std::is_same_v<D, std::string>)
        return ArgKind::String;
    else if constexpr (std::is_pointer_v<D> &&
                       std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<D>>>)
        return ArgKind::Object;
    else {
        static_assert(
            UNSUPPORTED<P>,
            "invokable methods take no argument or one bool, int, float, std::string or object pointer");
        return ArgKind::None;
    }
}

// Converts a call argument for a parameter of type P; false with a message when it cannot.
bool ConvertArgument(const CallArgument& in, bool& out, std::string& error);
bool ConvertArgument(const CallArgument& in, int& out, std::string& error);
bool ConvertArgument(const CallArgument& in, float& out, std::string& error);
bool ConvertArgument(const CallArgument& in, std::string& out, std::string& error);
bool ConvertObjectArgument(const CallArgument& in, Object*& out, std::string& error);
std::string ObjectArgumentMismatch(const Object& given, const std::type_info& expected);

template <class T, class F, class... P>
class MemberCall final : public MethodCall {
public:
    explicit MemberCall(F method) : _method(method) {}
    bool Call(void* instance, const CallArgument& argument, std::string& error) const override {
        T* self = static_cast<T*>(instance);
        if constexpr (sizeof...(P) == 0) {
            (self->*_method)();
            return true;
        } else {
            return CallWith<P...>(self, argument, error);
        }
    }

private:
    template <class A>
    bool CallWith(T* self, const CallArgument& argument, std::string& error) const {
        using D = std::remove_cvref_t<A>;
        if constexpr (std::is_pointer_v<D>) {
            Object* object = nullptr;
            if (!ConvertObjectArgument(argument, object, error)) return false;
            using Target = std::remove_cv_t<std::remove_pointer_t<D>>;
            Target* typed = object ? dynamic_cast<Target*>(object) : nullptr;
            if (object && !typed) {
                error = ObjectArgumentMismatch(*object, typeid(Target));
                return false;
            }
            (self->*_method)(typed);
        } else {
            D value{};
            if (!ConvertArgument(argument, value, error)) return false;
            (self->*_method)(value);
        }
        return true;
    }
    F _method;
};

}  // namespace detail

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : _info(info) {}

    // Declares a member field (also one inherited from a base: &T::inheritedMember).
    template <class C, class M>
    requires std::is_base_of_v<C, T> TypeBuilder& Field(const char* name, M C::*member,
                                                        uint32_t flags = FieldFlags::Public) {
        static_assert(!std::is_function_v<M>,
                      "Field takes a data member; declare member functions with Method");
        _info.AddField(FieldInfo(name, ValueTypeOf<M>(), flags,
                                 std::make_shared<detail::MemberAccess<T, C, M>>(member)));
        return *this;
    }
    // Gives the field declared just before its sensible range, for a numeric field: a value from
    // outside the game (remote configuration) outside [minimum, maximum] is refused with a
    // warning and the field keeps its value.
    //     t.Field("moveSpeed", &MyComp::moveSpeed).Range(0.25, 50);
    TypeBuilder& Range(double minimum, double maximum) {
        _info.SetLastFieldRange(minimum, maximum);
        return *this;
    }
    // Declares a class-wide field: storage returns the one value of the run (usually from
    // Engine::Current().Storage<...>()). Marked ClassWide; never written to files.
    template <class M>
    TypeBuilder& ClassWideField(const char* name, M& (*storage)(), uint32_t flags = FieldFlags::Public) {
        _info.AddField(FieldInfo(name, ValueTypeOf<M>(), flags | FieldFlags::ClassWide,
                                 std::make_shared<detail::StorageAccess<M>>(storage)));
        return *this;
    }
    // Declares a method invokable by name (no argument or one; see the header comment).
    template <class C, class R, class... P>
    requires std::is_base_of_v<C, T> TypeBuilder& Method(const char* name, R (C::*method)(P...)) {
        return AddMethod<R (C::*)(P...), P...>(name, method);
    }
    template <class C, class R, class... P>
    requires std::is_base_of_v<C, T> TypeBuilder& Method(const char* name, R (C::*method)(P...) const) {
        return AddMethod<R (C::*)(P...) const, P...>(name, method);
    }
    // Inherits the fields and methods of registered base class B (they come first).
    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "Base<B>() needs a base class of T");
        _info.SetBase(typeid(B), [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); });
        return *this;
    }

    TypeInfo& Info() { return _info; }

private:
    template <class F, class... P>
    TypeBuilder& AddMethod(const char* name, F method) {
        static_assert(sizeof...(P) <= 1, "invokable methods take no argument or one");
        ArgKind kind = ArgKind::None;
        std::type_index argType = typeid(void);
        if constexpr (sizeof...(P) == 1) {
            kind = (detail::ArgKindOf<P>(), ...);
            if constexpr ((std::is_pointer_v<std::remove_cvref_t<P>> && ...))
                argType =
                    (std::type_index(typeid(std::remove_cv_t<std::remove_pointer_t<std::remove_cvref_t<P>>>)),
                     ...);
        }
        _info.AddMethod(
            MethodInfo(name, kind, argType, std::make_shared<detail::MemberCall<T, F, P...>>(method)));
        return *this;
    }

    TypeInfo& _info;
};

}  // namespace engine
