// One line per engine folder that declares types. Add yours here (keep it in folder order).
#include "engine/reflect/EngineTypes.h"

#include "engine/assets/AssetTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/camera/CameraTypes.h"
#include "engine/input/InputTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/reflect/ReflectTypes.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/RenderTypes.h"
#include "engine/tween/TweenTypes.h"
#include "engine/ui/UITypes.h"

namespace engine {

void RegisterEngineTypes() {
    TypeRegistry& r = TypeRegistry::Global();
    RegisterReflectTypes(r);
    RegisterAssetTypes(r);
    RegisterRenderTypes(r);
    RegisterAudioTypes(r);
    RegisterCameraTypes(r);
    RegisterInputTypes(r);
    RegisterPhysicsTypes(r);
    RegisterTweenTypes(r);
    RegisterUITypes(r);
    // The template's and the game's classes, each registered by a line next to it.
    RunQueuedRegistrations();
}

}  // namespace engine
