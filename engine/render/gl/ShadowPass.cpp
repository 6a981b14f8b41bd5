/*
 * Draws the casters as seen from one light into a depth texture that later drawing compares
 * against. Render counts its calls as frames to age the map, fits a box around the casters, turns
 * the box into a view and projection, then draws the batched runs with the plain or the skinned
 * depth program. With no light, no shadows or no caster it returns early in mode 0. Texture and
 * framebuffer are made and freed together, and the memory tally follows them.
 */
#include "engine/render/gl/ShadowPass.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/core/MemoryTally.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/gl/MeshPass.h"
#include "engine/render/gl/ShaderSources.h"

namespace engine::gl {

ShadowPass::~ShadowPass() {
    FreeMap();
}

// The tally is lowered only while a texture exists, which balances the one addition in EnsureMap;
// with the names zeroed, a second call does nothing.
void ShadowPass::FreeMap() {
    if (_texture) MemoryTally::Add(MemoryOwner::ShadowMap, -MAP_BYTES);
    if (_texture) glDeleteTextures(1, &_texture);
    if (_fbo) glDeleteFramebuffers(1, &_fbo);
    _texture = _fbo = 0;
}

bool ShadowPass::Build(const std::string& header) {
    _header = header;
    return _depth.Build(header, shaders::DEPTH_VERT, shaders::DEPTH_FRAG, "depth");
}

ShaderProgram* ShadowPass::Skinned() {
    // Tried once only: a failing build would otherwise be compiled and logged again for each
    // skinned run.
    if (!_skinnedTried) {
        _skinnedTried = true;
        // The define follows the header because GLSL wants #version ahead of it.
        _skinnedOk = _depthSkinned.Build(_header + "#define SKINNED\n", shaders::DEPTH_VERT, shaders::DEPTH_FRAG,
                                         "depth (skinned)");
    }
    return _skinnedOk ? &_depthSkinned : nullptr;
}

void ShadowPass::Render(const DirectionalLight* light, const DrawQueue& queue, const InstanceBatches& batches,
                        ResourceCache& resources, FrameState& frame) {
    // Reset first, so that each early return below reports a frame without shadows.
    _mode = 0;
    // A map unused for FREE_AFTER_FRAMES frames goes (made again by the next frame with shadows).
    if (_texture && ++_framesUnused > FREE_AFTER_FRAMES) FreeMap();
    if (!light || light->shadows == LightShadows::None) return;
    const glm::vec3 dir = glm::normalize(light->Direction());

    // Fit an orthographic light frustum around the casters, reaching down to the receivers under
    // them: a shadow falls at its caster's own place in the light's view, so a receiver beyond
    // the casters' reach (a ground to the horizon) adds nothing but would spread the map's texels.
    bool any = false;
    glm::vec3 lo(0.0f), hi(0.0f);
    for (const DrawItem& it : queue.Items()) {
        if (!it.renderer->castShadows || it.queue > DrawQueue::TRANSPARENT_QUEUE) continue;
        const Bounds b = it.renderer->WorldBounds();
        if (!any) lo = b.Min(), hi = b.Max(), any = true;
        lo = glm::min(lo, b.Min());
        hi = glm::max(hi, b.Max());
    }
    for (const DrawItem& it : queue.Items()) {
        // Receivers that also cast are in the box already. The others can only lower its floor:
        // with casters over x 0 to 1 and y 1 to 2, a ground at y 0 spanning x -50 to 50 moves lo.y
        // to 0 and leaves x at 0 to 1.
        if (!any || it.renderer->castShadows || !it.renderer->receiveShadows) continue;
        const Bounds b = it.renderer->WorldBounds();
        const bool under = b.Min().x <= hi.x && b.Max().x >= lo.x && b.Min().z <= hi.z && b.Max().z >= lo.z;
        if (under) lo.y = std::min(lo.y, b.Min().y);
    }
    if (!any) return;
    const glm::vec3 centre = (lo + hi) * 0.5f;
    // Half the box's diagonal, so the box fits whichever way the light points; the minimum of 0.5
    // keeps the frustum from collapsing around a flat or tiny caster.
    const float radius = std::max(glm::length(hi - lo) * 0.5f, 0.5f);
    // lookAt needs an up vector that is not parallel to the view direction, so a nearly vertical
    // light takes z instead of y.
    const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::mat4 view = glm::lookAt(centre - dir * radius * 2.0f, centre, up);
    // The eye stands two radii back, so the casters' sphere lies between 1 and 3 radii away, with
    // half a radius spare at each end. A 6 x 2 x 3 box has diagonal 7 and radius 3.5: eye at 7,
    // sphere from 3.5 to 10.5, planes at 1.75 and 12.25.
    const glm::mat4 proj = glm::ortho(-radius, radius, -radius, radius, radius * 0.5f, radius * 3.5f);
    _lightViewProj = proj * view;
    _mode = light->shadows == LightShadows::Hard ? 1 : 2;

    // Comes before the bind below, because making the map leaves the default framebuffer bound.
    EnsureMap();
    _framesUnused = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glViewport(0, 0, MAP_SIZE, MAP_SIZE);
    // glClear obeys the depth mask, so with writes off the old depths would stay.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // The light's view does not mirror (the camera's does, see GlRenderer): outward faces arrive
    // counter-clockwise here.
    glFrontFace(GL_CCW);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths slightly away from the light, more on steep slopes, so that a lit
    // surface does not shadow itself.
    glPolygonOffset(1.5f, 2.0f);
    _depth.Use();
    glUniformMatrix4fv(_depth.U("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(_lightViewProj));
    // The opaque items run by run (every transparent one casts no shadow).
    const std::vector<DrawItem>& items = queue.Items();
    glUniform1i(_depth.U("uInstanced"), 0);
    // Skinned casters by the skinned variant, made current (with the light's matrix once a frame)
    // only while they are drawn.
    bool skinnedCurrent = false, skinnedFrameSet = false;
    for (const DrawRun& run : batches.Runs()) {
        const DrawItem& it = items[batches.Order()[run.first]];
        if (!it.renderer->castShadows || it.queue > DrawQueue::TRANSPARENT_QUEUE) continue;
        MeshPass::ApplyCull(*it.material);
        GpuMesh* g = resources.Upload(*it.mesh);
        ShaderProgram* skinned =
            !run.instanced && (MeshPass::VariantOf(it) & MeshPass::SKINNED) ? Skinned() : nullptr;
        // Programs are switched only when the kind of caster changes. Uniforms stay with their
        // program, so going back to either one needs no new light matrix.
        if ((skinned != nullptr) != skinnedCurrent) {
            skinnedCurrent = skinned != nullptr;
            (skinnedCurrent ? *skinned : _depth).Use();
            if (skinnedCurrent && !skinnedFrameSet) {
                skinnedFrameSet = true;
                glUniformMatrix4fv(skinned->U("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(_lightViewProj));
            }
        }
        // The plain program is current here. uInstanced goes back to 0 afterwards, since the next
        // single draw relies on uModel.
        if (run.instanced) {  // instanced runs are never skinned
            glUniform1i(_depth.U("uInstanced"), 1);
            batches.Bind(run, *g);
            InstanceBatches::DrawInstanced(*g, run.count, frame);
            batches.Unbind(*g);
            glUniform1i(_depth.U("uInstanced"), 0);
        } else {
            ShaderProgram& p = skinned ? *skinned : _depth;
            glUniformMatrix4fv(p.U("uModel"), 1, GL_FALSE, glm::value_ptr(it.model));
            if (skinned) MeshPass::Skin(p, it, _joints);
            g->Draw(frame);
        }
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_CULL_FACE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, frame.width, frame.height);
}

void ShadowPass::DefineDepthTexture(int width, int height, const uint16_t* depth) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, width, height, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_SHORT, depth);
    // No mip levels are defined, so the minifying filter must be one that does not ask for them.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampling yields the result of a comparison, not a depth: 1 where the reference is no farther
    // than the stored depth. Linear filtering blends such results.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
}

void ShadowPass::EnsureMap() {
    if (_texture) return;
    glGenTextures(1, &_texture);
    glBindTexture(GL_TEXTURE_2D, _texture);
    DefineDepthTexture(MAP_SIZE, MAP_SIZE, nullptr);
    MemoryTally::Add(MemoryOwner::ShadowMap, MAP_BYTES);
    glGenFramebuffers(1, &_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _texture, 0);
    const GLenum none = GL_NONE;
    // There is no colour attachment, so drawing to and reading from colour are both turned off.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Warning("Renderer: the shadow map framebuffer is incomplete; shadows may be missing");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine::gl
