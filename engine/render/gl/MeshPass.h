#pragma once
// MeshPass: draws meshes with the mesh program: material colour x main texture (uv scale and
// offset) x the mesh's vertex colours, "_ALPHATEST_ON" with "_Cutoff", "_EMISSION" with
// "_EmissionColor" x "_EmissionMap" added after the light, Lambert light from the main light plus ambient, and the
// shadow map when the renderer receives shadows. Blending, depth writes and culling follow the
// material's "_SrcBlend", "_DstBlend", "_ZWrite" and "_Cull" (see GlRenderer.h); without them,
// transparent queues blend by alpha without depth writes. Shaders named "Unlit…", "UI…" or
// "Sprites…" are not lit.
//
// The program comes in variants (the shaders' SKINNED and VERTEX_COLORS): each item is drawn by
// the one its mesh needs, and a variant is built the first time an item needs it, so a scene
// without skinned or vertex-coloured meshes compiles, and pays per vertex for, neither.
//
// Gizmos draw their solid shapes through it too, flat and unlit (BeginFlat, DrawFlat).
#include <array>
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
    // The program's variants: bits of what the mesh drawn carries.
    static constexpr int PLAIN = 0, SKINNED = 1, VERTEX_COLORS = 2, VARIANT_COUNT = 4;

    // Builds the plain mesh program and binds its samplers (texture unit 0, shadow map unit 1,
    // emission map unit 2); false when it does not build (logged). The other variants are built
    // with the same header when first needed.
    bool Build(const std::string& header);
    // The variant `item` is drawn with: SKINNED for a skinned mesh with its bones, VERTEX_COLORS
    // for a mesh with colours.
    static int VariantOf(const DrawItem& item);
    // Whether `variant` has been built (tests: what a frame compiled).
    bool HasBuilt(int variant) const { return _variants[variant].tried; }

    // The frame's light: the main light's direction and colour x intensity and the ambient
    // colour, or, with no main light, a white head-on light from the camera.
    void SetLight(const RenderSystem& system, const FrameState& frame);
    // Makes the program current with the camera, the shadow map's matrix and the shadow strength.
    void Begin(const FrameState& frame, const ShadowPass& shadow, float shadowStrength);
    // Makes the program current again after another pass drew (the uniforms of Begin stay).
    void Resume();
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
    // Sets `program`'s joint matrices for a skinned item (SkinnedMesh), drawn by a SKINNED
    // variant; nothing for a rigid one.
    static void Skin(ShaderProgram& program, const DrawItem& item, std::vector<glm::mat4>& joints);

private:
    struct Variant {
        ShaderProgram program;
        bool tried = false;     // built, or failed to
        bool ok = false;
        bool frameSet = false;  // has this frame's camera and light
    };
    // Makes `variant` current (built first if it never was; the plain one if it does not build),
    // with the frame's uniforms; returns its program.
    ShaderProgram& Select(int variant);
    bool BuildVariant(int variant);
    // The item's variant made current, its material state and uniforms; its mesh on the GPU.
    GpuMesh* Prepare(const DrawItem& item, int shadowMode, ResourceCache& resources);

    std::array<Variant, VARIANT_COUNT> _variants;
    std::string _header;
    int _current = PLAIN;
    ShaderProgram* _program = &_variants[PLAIN].program;  // the current variant's
    // The frame's uniforms (SetLight, Begin), given to each variant the first time it draws.
    glm::vec3 _ambient{0.0f}, _lightDir{0.0f, 0.0f, 1.0f}, _lightColor{1.0f};
    glm::mat4 _viewProj{1.0f}, _lightViewProj{1.0f};
    float _shadowStrength = 0.0f;
    glm::vec3 _cameraPos{0.0f}, _hazeColor{0.0f};
    glm::vec2 _haze{0.0f};  // start, end (FrameState's haze)
    std::vector<glm::mat4> _joints;
};

}  // namespace engine::gl
