#include "engine/render/Primitives.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

GameObject* Primitives::Create(PrimitiveType type, Scene* scene) {
    if (type == PrimitiveType::None) {
        Log::Error("Primitives::Create: PrimitiveType::None is not a shape; pass Cube, Sphere, ...");
        return nullptr;
    }
    Scene& target = scene ? *scene : Engine::Current().ActiveScene();
    GameObject* go = target.CreateObject(PrimitiveTypeName(type));
    go->AddComponent<MeshFilter>()->SetPrimitive(type);
    MeshRenderer* renderer = go->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(MeshRenderer::DefaultMaterial(target.engine()));
    return go;
}

}  // namespace engine
