/*
 * Works out two readable names for an asset, one from its stored path, the other from the type
 * registry or, for an unregistered class, from C++ type information.
 */
#include "engine/assets/Asset.h"

#include "engine/core/Component.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

Asset::~Asset() = default;

std::string Asset::Name() const {
    std::string name = _path;
    if (auto slash = name.rfind('/'); slash != std::string::npos) name = name.substr(slash + 1);
    // Cuts at the first dot, so "ui/main.font.json" gives "main".
    if (auto dot = name.find('.'); dot != std::string::npos) name = name.substr(0, dot);
    return name;
}

std::string Asset::TypeName() const {
    if (const TypeInfo* t = TypeRegistry::Global().TypeOf(*this)) return t->Name();
    std::string name = detail::DemangledName(typeid(*this));
    if (auto c = name.rfind("::"); c != std::string::npos) name = name.substr(c + 2);
    return name;
}

}  // namespace engine
