/*
 * Carries out the argument side of calls by name. Invoke reaches a MethodCall, which for a method
 * with a parameter creates an empty value, has a ConvertArgument overload fill it from the
 * CallArgument, and calls the method only if that succeeded. On a mismatch the overloads write a
 * message to error and return false, leaving the logging to the caller.
 */
#include "engine/reflect/MethodInfo.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/Component.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {
namespace {

// Wraps a base class's call so that it accepts a derived instance. The inner call casts its void
// pointer straight to the base type, so the pointer has to be converted beforehand. The inner call
// is shared, not copied.
class UpcastCall final : public detail::MethodCall {
public:
    UpcastCall(std::shared_ptr<const detail::MethodCall> inner, void* (*upcast)(void*))
        : _inner(std::move(inner)), _upcast(upcast) {}
    bool Call(void* instance, const CallArgument& argument, std::string& error) const override {
        return _inner->Call(_upcast(instance), argument, error);
    }

private:
    std::shared_ptr<const detail::MethodCall> _inner;
    void* (*_upcast)(void*);
};

const char* HeldKind(const CallArgument& a) {
    // The cases follow the order of the alternatives in CallArgument; reordering those would make
    // the messages name the wrong kind.
    switch (a.index()) {
        case 0:
            return "none";
        case 1:
            return "bool";
        case 2:
            return "int";
        case 3:
            return "float";
        case 4:
            return "string";
        default:
            return "object";
    }
}

std::string Mismatch(const CallArgument& in, const char* wanted) {
    return fmt::format("the method takes a {} argument but was given a {}", wanted, HeldKind(in));
}

}  // namespace

MethodInfo::MethodInfo(std::string name, ArgKind argKind, std::type_index argType,
                       std::shared_ptr<const detail::MethodCall> call)
    : _name(std::move(name)), _argKind(argKind), _argType(argType), _call(std::move(call)) {}

MethodInfo MethodInfo::ThroughUpcast(void* (*upcast)(void*)) const {
    return MethodInfo(_name, _argKind, _argType, std::make_shared<UpcastCall>(_call, upcast));
}

const char* ArgKindName(ArgKind kind) {
    switch (kind) {
        case ArgKind::None:
            return "none";
        case ArgKind::Bool:
            return "bool";
        case ArgKind::Int:
            return "int";
        case ArgKind::Float:
            return "float";
        case ArgKind::String:
            return "string";
        case ArgKind::Object:
            return "object";
    }
    return "?";
}

namespace detail {

bool ConvertArgument(const CallArgument& in, bool& out, std::string& error) {
    // No argument counts as success and leaves out untouched, so the method receives the
    // value-initialised false that MemberCall prepared.
    if (std::holds_alternative<std::monostate>(in)) return true;
    if (auto* b = std::get_if<bool>(&in)) {
        out = *b;
        return true;
    }
    error = Mismatch(in, "bool");
    return false;
}

bool ConvertArgument(const CallArgument& in, int& out, std::string& error) {
    if (std::holds_alternative<std::monostate>(in)) return true;
    if (auto* i = std::get_if<int>(&in)) {
        out = *i;
        return true;
    }
    // A whole float inside the int range (2^31 itself is a float; casting it would be undefined).
    if (auto* f = std::get_if<float>(&in);
        f && std::floor(*f) == *f && *f >= -2147483648.0f && *f < 2147483648.0f) {
        // 3.0f arrives as 3, while 2.5f fails the floor test and is refused. NaN fails it too,
        // since it never equals itself, and infinity is stopped by the range test.
        out = static_cast<int>(*f);
        return true;
    }
    error = Mismatch(in, "int");
    return false;
}

bool ConvertArgument(const CallArgument& in, float& out, std::string& error) {
    if (std::holds_alternative<std::monostate>(in)) return true;
    if (auto* f = std::get_if<float>(&in)) {
        out = *f;
        return true;
    }
    if (auto* i = std::get_if<int>(&in)) {
        // Large ints can round here, as a float holds 24 significant bits: 16777217 becomes
        // 16777216.
        out = static_cast<float>(*i);
        return true;
    }
    error = Mismatch(in, "float");
    return false;
}

bool ConvertArgument(const CallArgument& in, std::string& out, std::string& error) {
    if (std::holds_alternative<std::monostate>(in)) return true;
    if (auto* s = std::get_if<std::string>(&in)) {
        out = *s;
        return true;
    }
    error = Mismatch(in, "string");
    return false;
}

bool ConvertObjectArgument(const CallArgument& in, Object*& out, std::string& error) {
    // Cleared first, so a missing argument or a mismatch leaves a null pointer.
    out = nullptr;
    if (std::holds_alternative<std::monostate>(in)) return true;
    if (auto* r = std::get_if<Ref<Object>>(&in)) {
        // A null result still succeeds, and the method is then called with nullptr; MemberCall
        // checks the class of non-null objects only.
        out = r->Get();
        return true;
    }
    error = Mismatch(in, "object");
    return false;
}

std::string ObjectArgumentMismatch(const Object& given, const std::type_info& expected) {
    std::string want = DemangledName(expected);
    // Cuts the namespace from the expected name, so engine::GameObject reads GameObject; a name
    // without a scope stays whole.
    if (auto c = want.rfind("::"); c != std::string::npos) want = want.substr(c + 2);
    return fmt::format("the method takes a {} but was given a {}", want, DemangledName(typeid(given)));
}

}  // namespace detail
}  // namespace engine
