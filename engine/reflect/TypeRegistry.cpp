/*
 * Owns the type entries and finds them by C++ type or by name. The registering templates call
 * Entry, which returns the existing entry or creates one and indexes it in both maps; they fill it
 * only when it is new. _types owns the entries and the maps hold plain pointers to them.
 */
#include "engine/reflect/TypeRegistry.h"
#include <fmt/format.h>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace engine {

TypeRegistry& TypeRegistry::Global() {
    // Type descriptions are immutable program facts (like vtables), not game state: one table
    // serves every Engine of the process.
    static TypeRegistry registry;
    return registry;
}

TypeRegistry::TypeName TypeRegistry::NameOf(const std::type_info& type, const char* name) {
    const std::string qualified = detail::DemangledName(type);
    std::string given = name ? name : "";
    size_t segments = 1;
    for (char c : given) segments += c == '.';
    // Strip that many "::"-separated segments off the end; what is left is the namespace.
    size_t cut = qualified.size();
    // For Nestwork::GameManager and one segment, cut goes from 21 to 8: the namespace is the first
    // 8 characters and the name starts at 10. The test for 0 keeps cut - 1 from wrapping.
    for (size_t k = 0; k < segments && cut != std::string::npos; ++k)
        cut = cut == 0 ? std::string::npos : qualified.rfind("::", cut - 1);
    TypeName n;
    if (cut == std::string::npos) {
        n.name = given.empty() ? qualified : given;
    } else {
        n.ns = qualified.substr(0, cut);
        n.name = given.empty() ? qualified.substr(cut + 2) : given;
    }
    return n;
}

TypeInfo& TypeRegistry::Entry(std::type_index type, const char* name, const char* ns, TypeCategory category,
                              bool& isNew) {
    // A repeated registration keeps the first name, namespace and category and ignores the new
    // ones.
    if (auto it = _byType.find(type); it != _byType.end()) {
        isNew = false;
        return *it->second;
    }
    isNew = true;
    _types.push_back(std::make_unique<TypeInfo>(*this, type, name, ns ? ns : "", category));
    // The unique_ptr keeps this address fixed when _types grows.
    TypeInfo* info = _types.back().get();
    _byType.emplace(type, info);
    if (!_byName.emplace(info->Name(), info).second)
        Log::Error(
            fmt::format("Two types are registered as '{}' ({} and {}): files find the first; rename one",
                        info->Name(), _byName[info->Name()]->QualifiedName(), info->QualifiedName()));
    // The qualified name still finds a type whose short name was already taken.
    if (!info->Namespace().empty()) _byName.emplace(info->QualifiedName(), info);
    return *info;
}

const TypeInfo* TypeRegistry::Find(const std::string& name) const {
    auto it = _byName.find(name);
    return it == _byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = _byType.find(type);
    return it == _byType.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::TypeOf(const Object& object) const {
    // typeid on the reference gives the dynamic class. The match is exact: an unregistered
    // subclass of a registered type gives nullptr.
    return Find(std::type_index(typeid(object)));
}

std::vector<const TypeInfo*> TypeRegistry::Types() const {
    std::vector<const TypeInfo*> out;
    out.reserve(_types.size());
    for (const auto& t : _types) out.push_back(t.get());
    return out;
}

}  // namespace engine
