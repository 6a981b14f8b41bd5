#pragma once
// MeshPass: draws meshes with the mesh program: material colour x main texture (uv scale and
// offset) x the mesh's vertex colours, "_ALPHATEST_ON" with "_Cutoff", "_EMISSION" with
// "_EmissionColor" x "_EmissionMap" added after the light, Lambert light from the main light plus ambient, and the
// shadow map when the renderer receives shadows. Blending, depth writes and culling follow the
// material's "_SrcBlend", "_DstBlend", "_ZWrite" and "_Cull" (see GlRenderer.h); without them,
// transparent queues blend by alpha without depth writes. Shaders named "Unlit…", "UI…" or
// "Sprites…" are not lit.
//
// Gizmos draw their solid shapes through it too, flat and unlit (BeginFlat, DrawFlat).
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/GL.h"
#include "engine/render/gl/DrawQueue.h"
#include "engine/render/gl/FrameState.h"
#include "engine/render/gl/InstanceBatches.h"
#include "engine/render/gl/ResourceCache.h"
#include "engine/render/gl/ShaderProgram.h"

namespace engine {
class Material;
class RenderSystem;
}

namespace engine::gl {

class ShadowPass;

class MeshPass {
public:
    // Builds the mesh program and binds its samplers (texture unit 0, shadow map unit 1); false
    // when it does not build (logged).
    bool Build(const std::string& header);

    // The frame's light: the main light's direction and colour x intensity and the ambient
    // colour, or, with no main light, a white head-on light from the camera.
    void SetLight(const RenderSystem& system, const FrameState& frame);
    // Makes the program current with the camera, the shadow map's matrix and the shadow strength.
    void Begin(const FrameState& frame, const ShadowPass& shadow, float shadowStrength);
    // Makes the program current again after another pass drew (the uniforms of Begin stay).
    void Resume() { _program.Use(); }
    // Draws one item with its material's state (Begin first).
    void Draw(const DrawItem& item, int shadowMode, ResourceCache& resources, FrameState& frame);
    // Draws a run of items of one kind (InstanceBatches) with one instanced draw call (Begin first);
    // a run of one is an ordinary Draw.
    void DrawBatch(const std::vector<DrawItem>& items, const InstanceBatches& batches, const DrawRun& run,
                   int shadowMode, ResourceCache& resources, FrameState& frame);

    // Makes the program current for flat, unlit, untextured shapes seen through viewProj.
    void BeginFlat(const glm::mat4& viewProj, GLuint whiteTexture);
    // Draws a mesh flat in one colour (BeginFlat first).
    void DrawFlat(const GpuMesh& mesh, const glm::mat4& model, const Color& color, FrameState& frame);

    // Culls faces as the material's _Cull says: 0 none, 1 front, 2 back (the default).
    static void ApplyCull(const Material& material);
    // Sets `program`'s joint matrices for a skinned item (SkinnedMesh) and its "uSkinned" flag
    // when it changes (`skinnedNow` remembers it); a rigid item after a rigid one costs nothing.
    static void Skin(ShaderProgram& program, const DrawItem& item, bool& skinnedNow, std::vector<glm::mat4>& joints);

private:
    // The item's material state and uniforms; its mesh on the GPU.
    GpuMesh* Prepare(const DrawItem& item, int shadowMode, ResourceCache& resources);

    ShaderProgram _program;
    bool _skinned = false;
    std::vector<glm::mat4> _joints;
};

}  // namespace engine::gl
