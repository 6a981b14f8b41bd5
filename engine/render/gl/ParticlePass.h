#pragma once
// ParticlePass: every live particle of the scene's particle systems as one batch of camera-facing
// quads (size x size, the particle's colour) drawn as soft discs, blended by alpha, tested against
// depth without writing it; after the transparent meshes.
#include <cstdint>
#include <vector>

#include "engine/render/DrawList2D.h"
#include "engine/render/gl/FrameState.h"
#include "engine/render/gl/SpriteBatch.h"

namespace engine {
class RenderSystem;
}

namespace engine::gl {

class ParticlePass {
public:
    // Builds the quads from the frame's camera axes and draws them (nothing when there are none).
    void Render(RenderSystem& system, SpriteBatch& sprites, FrameState& frame);

private:
    // Kept from frame to frame so their storage is reused.
    std::vector<Vertex2D> _vertices;
    std::vector<uint32_t> _indices;
};

}  // namespace engine::gl
