/*
 * Enters the render enums, the Mesh asset and the render components in the reflection registry, in
 * a single call that keeps no state of its own.
 */
#include "engine/render/RenderTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Animator.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMesh.h"
#include "engine/render/Sky.h"

namespace engine {

void RegisterRenderTypes(TypeRegistry& r) {
    // Names and numbers are written out by hand, so they must follow PrimitiveType.h: a new shape
    // needs a row here as well, and None stays at -1, outside the range of real shapes that starts
    // at 0.
    r.Enum<PrimitiveType>("PrimitiveType",
                          {{"None", -1},
                           {"Sphere", 0},
                           {"Capsule", 1},
                           {"Cylinder", 2},
                           {"Cube", 3},
                           {"Plane", 4},
                           {"Quad", 5},
                           {"LowPolySphere", 6},
                           {"LowPolyCapsule", 7}},
                          "engine");
    r.Enum<LightShadows>("LightShadows", {{"None", 0}, {"Hard", 1}, {"Soft", 2}}, "engine");
    // The values are not consecutive, so a row's position says nothing about its number; each must
    // be given explicitly.
    r.Enum<AnimatorParameterType>("AnimatorParameterType",
                                  {{"Float", 1}, {"Int", 3}, {"Bool", 4}, {"Trigger", 9}}, "engine");
    r.Asset<Mesh>("Mesh", "engine");
    r.Component<MeshFilter>("MeshFilter", "engine");
    r.Component<SkinnedMesh>("SkinnedMesh", "engine");
    r.Component<MeshRenderer>("MeshRenderer", "engine");
    r.Component<DirectionalLight>("DirectionalLight", "engine");
    r.Component<Outline>("Outline", "engine");
    r.Component<ParticleSystem>("ParticleSystem", "engine");
    r.Component<Animator>("Animator", "engine");
    r.Component<Sky>("Sky", "engine");
}

}  // namespace engine
