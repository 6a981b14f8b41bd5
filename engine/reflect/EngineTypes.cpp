// One line per engine folder that declares types. Add yours here (keep it in folder order).
#include "engine/reflect/EngineTypes.h"

#include "engine/assets/AssetTypes.h"
#include "engine/reflect/ReflectTypes.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

void RegisterEngineTypes() {
    TypeRegistry& r = TypeRegistry::Global();
    RegisterReflectTypes(r);
    RegisterAssetTypes(r);
}

}  // namespace engine
