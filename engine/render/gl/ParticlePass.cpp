/*
 * Gathers the particles of every system into one vertex list and one index list, so the whole
 * scene's particles go out in a single DrawVertices call. The quads are not sorted: where they
 * overlap, they blend in the order of the systems and their particles.
 */
#include "engine/render/gl/ParticlePass.h"

#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"

namespace engine::gl {

void ParticlePass::Render(RenderSystem& system, SpriteBatch& sprites, FrameState& frame) {
    _vertices.clear();
    _indices.clear();
    for (ParticleSystem* ps : system.ParticleSystems())
        for (const ParticleSystem::Particle& p : ps->Particles()) {
            const glm::vec3 r = frame.cameraRight * (p.size * 0.5f), u = frame.cameraUp * (p.size * 0.5f);
            // Taken before the four pushes: with 8 vertices stored, the next quad's triangles are
            // 8, 9, 10 and 8, 10, 11.
            const uint32_t base = static_cast<uint32_t>(_vertices.size());
            _vertices.push_back({p.position - r - u, {0, 0}, p.color});
            _vertices.push_back({p.position + r - u, {1, 0}, p.color});
            _vertices.push_back({p.position + r + u, {1, 1}, p.color});
            _vertices.push_back({p.position - r + u, {0, 1}, p.color});
            _indices.insert(_indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    if (_indices.empty()) return;
    sprites.Begin(frame.viewProj, /*disc=*/true);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Stays off on return, as do blending on and culling off; only the disc switch is put back.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    sprites.DrawVertices(_vertices, _indices, GL_TRIANGLES, frame);
    sprites.SetDisc(false);
}

}  // namespace engine::gl
