/*
 * Builds an object for a shape by creating it in the target scene and adding filter, renderer and
 * collider in turn, with box colliders measured from the same shared mesh that the filter draws.
 */
#include "engine/render/Primitives.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"

namespace engine {

GameObject* Primitives::Create(PrimitiveType type, Scene* scene) {
    if (type == PrimitiveType::None) {
        Log::Error("Primitives::Create: PrimitiveType::None is not a shape; pass Cube, Sphere, ...");
        return nullptr;
    }
    // The current engine is consulted only when no scene is given; later lookups use the target
    // scene's own engine, so material and mesh belong to the same run.
    Scene& target = scene ? *scene : Engine::Current().ActiveScene();
    GameObject* go = target.CreateObject(PrimitiveTypeName(type));
    go->AddComponent<MeshFilter>()->SetPrimitive(type);
    MeshRenderer* renderer = go->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(MeshRenderer::DefaultMaterial(target.Engine()));
    if (type == PrimitiveType::Sphere || type == PrimitiveType::LowPolySphere) {
        go->AddComponent<SphereCollider>()->radius = 0.5f;
    } else {
        // Boxes fit the mesh (the flat shapes get a box of zero thickness, as thin as they are).
        const Bounds& b = PrimitiveMeshes::Shared(target.Engine(), type)->GetBounds();
        auto* box = go->AddComponent<BoxCollider>();
        // For the capsule this gives a box of 1 x 2 x 1 centred on the origin.
        box->center = b.center;
        box->size = b.Size();
    }
    return go;
}

}  // namespace engine
