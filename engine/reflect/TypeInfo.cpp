/*
 * Keeps what a type declares itself apart from the merged lists that readers see. AddField,
 * AddMethod, SetBase and SetLastFieldRange change the declared data and clear _resolved; Base,
 * Fields, Methods and ContainsRefs call Resolve first, which looks the base up in the registry and
 * rebuilds the merged lists while the flag is clear. FindField, FindMethod and IsA go through
 * those accessors. The caches are mutable, so even a const read may write to them.
 */
#include "engine/reflect/TypeInfo.h"

#include <algorithm>
#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/reflect/ValueCopy.h"

namespace engine {
TypeInfo::TypeInfo(TypeRegistry& registry, std::type_index type, std::string name, std::string ns,
                   TypeCategory category)
    : _registry(registry),
      _type(type),
      _name(std::move(name)),
      _namespace(std::move(ns)),
      _category(category) {}

std::string TypeInfo::QualifiedName() const {
    return _namespace.empty() ? _name : _namespace + "::" + _name;
}

void TypeInfo::SetLastFieldRange(double minimum, double maximum) {
    if (_ownFields.empty()) {
        Log::Error(fmt::format("{}: Range() must follow the Field() it applies to", _name));
        return;
    }
    _ownFields.back().SetRange(minimum, maximum);
    // The merged list holds copies of the fields, so the new range shows only after a rebuild.
    _resolved = false;
}

void TypeInfo::AddField(FieldInfo field) {
    if (std::any_of(_ownFields.begin(), _ownFields.end(),
                    [&](const FieldInfo& f) { return f.Name() == field.Name(); })) {
        Log::Error(fmt::format("{} declares the field '{}' twice: give each field its own name", _name,
                               field.Name()));
        // The first declaration stays, which gives a name one match among the type's own fields.
        return;
    }
    _ownFields.push_back(std::move(field));
    _resolved = false;
}

void TypeInfo::AddMethod(MethodInfo method) {
    _ownMethods.push_back(std::move(method));
    _resolved = false;
}

void TypeInfo::SetBase(std::type_index base, void* (*upcast)(void*)) {
    _baseType = base;
    _upcast = upcast;
    _resolved = false;
}

void TypeInfo::Resolve() const {
    if (_resolved) return;
    _fields.clear();
    _methods.clear();
    _base = nullptr;
    bool complete = true;
    if (_baseType) {
        _base = _registry.Find(*_baseType);
        if (!_base) complete = false;  // the base may be registered later: try again next time
    }
    if (_base) {
        // Fields() resolves the base in turn, so a chain of bases is merged from the root down. A
        // base part can lie at another address inside the derived object, so inherited entries are
        // wrapped with _upcast.
        for (const FieldInfo& f : _base->Fields()) _fields.push_back(f.ThroughUpcast(_upcast));
        for (const MethodInfo& m : _base->Methods()) _methods.push_back(m.ThroughUpcast(_upcast));
    }
    for (const FieldInfo& f : _ownFields) {
        auto same = std::find_if(_fields.begin(), _fields.end(),
                                 [&](const FieldInfo& b) { return b.Name() == f.Name(); });
        if (same != _fields.end()) {
            Log::Error(fmt::format("{} declares the field '{}' that its base already declares: rename one",
                                   _name, f.Name()));
            // For fields the base wins and the own one is left out, the reverse of the methods
            // below.
            continue;
        }
        _fields.push_back(f);
    }
    // The erase also matches own methods added earlier in this loop, so of two own methods with
    // one name the later stays.
    for (const MethodInfo& m : _ownMethods) {
        // A derived method of the same name hides the base one.
        std::erase_if(_methods, [&](const MethodInfo& b) { return b.Name() == m.Name(); });
        _methods.push_back(m);
    }
    _containsRefs = -1;
    // Until the base is found, readers get the type's own members alone.
    _resolved = complete;
}

const TypeInfo* TypeInfo::Base() const {
    Resolve();
    return _base;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    // Comparing addresses works because the registry keeps one TypeInfo per C++ type. A type
    // counts as itself.
    for (const TypeInfo* t = this; t; t = t->Base())
        if (t == &other) return true;
    return false;
}

// The reference stays the same, but a rebuild refills the vector, so pointers to its elements do
// not outlive one.
const std::vector<FieldInfo>& TypeInfo::Fields() const {
    Resolve();
    return _fields;
}

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
    for (const FieldInfo& f : Fields())
        if (f.Name() == name) return &f;
    return nullptr;
}

const std::vector<MethodInfo>& TypeInfo::Methods() const {
    Resolve();
    return _methods;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view name) const {
    for (const MethodInfo& m : Methods())
        if (m.Name() == name) return &m;
    return nullptr;
}

// When several names share a value, the one declared first is returned.
const std::string* TypeInfo::EnumName(int value) const {
    for (const auto& [name, v] : _enumValues)
        if (v == value) return &name;
    return nullptr;
}

std::optional<int> TypeInfo::EnumValue(std::string_view name) const {
    for (const auto& [n, v] : _enumValues)
        if (n == name) return v;
    return std::nullopt;
}

// _containsRefs is -1 for unknown, 0 for no and 1 for yes. Class-wide fields do not count, as they
// are not part of a value.
bool TypeInfo::ContainsRefs() const {
    Resolve();
    if (_containsRefs < 0) {
        _containsRefs = 0;  // guards against a record that contains itself through a list
        bool any = false;
        for (const FieldInfo& f : _fields)
            if (!f.IsClassWide()) any = any || ValueContainsRefs(f.Type());
        _containsRefs = any ? 1 : 0;
    }
    return _containsRefs == 1;
}

}  // namespace engine
