#include "engine/assets/AssetTypes.h"

#include "engine/reflect/TypeRegistry.h"

namespace engine {

void RegisterAssetTypes(TypeRegistry& r) {}

}  // namespace engine
