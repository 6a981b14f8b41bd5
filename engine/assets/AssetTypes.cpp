/*
 * Enters the engine's asset classes and its two model components into the type registry, each
 * under a name and the "engine" tag.
 */
#include "engine/assets/AssetTypes.h"

#include "engine/assets/AudioClip.h"
#include "engine/assets/Font.h"
#include "engine/assets/GltfModel.h"
#include "engine/assets/Material.h"
#include "engine/assets/ModelAnimation.h"
#include "engine/assets/ModelInstance.h"
#include "engine/assets/Template.h"
#include "engine/assets/Texture.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

void RegisterAssetTypes(TypeRegistry& r) {
    r.Asset<Texture>("Texture", "engine");
    r.Asset<Font>("Font", "engine");
    r.Asset<AudioClip>("AudioClip", "engine");
    r.Asset<Material>("Material", "engine");
    r.Asset<Template>("Template", "engine");
    r.Asset<GltfModel>("GltfModel", "engine");
    // Components rather than assets: being registered is what lets ComponentToJson write their
    // fields and ComponentFromJson accept them.
    r.Component<ModelInstance>("ModelInstance", "engine");
    r.Component<ModelAnimation>("ModelAnimation", "engine");
}

}  // namespace engine
