#pragma once
// ShadowPass: the main light's shadow map. When the light's shadows are Hard or Soft, fits an
// orthographic light frustum around every queued opaque shadow caster (its world bounds), reaching
// down to the lowest receiver under them (receivers beyond are lit), and draws the opaque
// shadow casters into a 1024 x 1024 16-bit depth texture, with polygon offset, culling faces as
// each caster's material does (a one-sided shape casts from its front only; a two-sided one,
// _Cull 0, from both sides). The mesh pass then samples it with one compare (Hard) or 3 x 3
// filtered compares (Soft). The map is made at the first frame with shadows and freed after
// FREE_AFTER_FRAMES frames without (a house without shadows keeps no 2 MB map).
#include <cstdint>
#include <glm/glm.hpp>
#include <string>

#include "engine/render/GL.h"
#include "engine/render/gl/DrawQueue.h"
#include "engine/render/gl/FrameState.h"
#include "engine/render/gl/InstanceBatches.h"
#include "engine/render/gl/ResourceCache.h"
#include "engine/render/gl/ShaderProgram.h"

namespace engine {
class DirectionalLight;
}

namespace engine::gl {

class ShadowPass {
public:
    // Side of the square depth map, in texels.
    static constexpr int MAP_SIZE = 1024;
    // Its bytes (16-bit depth: 2 bytes a texel, what phones' GPUs keep for shadow maps too),
    // counted as MemoryOwner::ShadowMap.
    static constexpr int64_t MAP_BYTES = int64_t(MAP_SIZE) * MAP_SIZE * 2;
    // Frames without shadows after which the map is freed (about two seconds at 60 a second).
    static constexpr int FREE_AFTER_FRAMES = 120;

    ShadowPass() = default;
    ~ShadowPass();
    ShadowPass(const ShadowPass&) = delete;
    ShadowPass& operator=(const ShadowPass&) = delete;

    // Builds the depth program; false when it does not build (logged).
    bool Build(const std::string& header);
    // Renders the map for `light` (nullptr: no light) and leaves the default framebuffer bound
    // with the frame's viewport. Without shadows this frame, Mode() is 0 and nothing is drawn.
    // Casters of one kind that `batches` groups are drawn with one instanced draw call.
    void Render(const DirectionalLight* light, const DrawQueue& queue, const InstanceBatches& batches,
                ResourceCache& resources, FrameState& frame);

    // 0 no shadows this frame, 1 hard, 2 soft (the mesh shader's uShadowMode).
    int Mode() const { return _mode; }
    // World to the light's clip space, as of the last frame with shadows.
    const glm::mat4& LightViewProj() const { return _lightViewProj; }
    // The depth texture (0 until the first frame with shadows).
    GLuint Texture() const { return _texture; }

    // Makes `texture` (bound to GL_TEXTURE_2D) the map's format and sampling at width x height,
    // with `depth` (16-bit texels, nullptr: undefined) as its contents: the map and the mesh
    // pass's stand-in for frames without shadows share them, so the driver keeps one shader
    // variant for both.
    static void DefineDepthTexture(int width, int height, const uint16_t* depth);

private:
    void EnsureMap();
    void FreeMap();
    // The program for skinned casters (the depth program with SKINNED), built when first needed;
    // nullptr when it does not build (logged; such casters are drawn unbent).
    ShaderProgram* Skinned();

    ShaderProgram _depth;
    ShaderProgram _depthSkinned;
    std::string _header;
    bool _skinnedTried = false, _skinnedOk = false;
    std::vector<glm::mat4> _joints;  // of the skinned item drawn, kept from frame to frame
    GLuint _texture = 0;
    GLuint _fbo = 0;
    glm::mat4 _lightViewProj{1.0f};
    int _mode = 0;
    int _framesUnused = 0;  // frames since the map was last drawn
};

}  // namespace engine::gl
