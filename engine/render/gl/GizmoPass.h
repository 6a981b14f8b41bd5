#pragma once
// GizmoPass: the gizmos recorded this frame (GizmoSystem, development mode only), over the scene
// from the last scene's camera: solid cubes and spheres first, flat and blended, then lines, wire
// cubes and wire spheres (three 32-segment circles) as one batch of lines. Depth-tested, no depth
// writes.
#include <cstdint>
#include <vector>

#include "engine/render/DrawList2D.h"
#include "engine/render/gl/FrameState.h"
#include "engine/render/gl/MeshPass.h"
#include "engine/render/gl/ResourceCache.h"
#include "engine/render/gl/SpriteBatch.h"

namespace engine {
class Engine;
}

namespace engine::gl {

class GizmoPass {
public:
    // Collects the scene's gizmos and draws them.
    void Render(engine::Engine& engine, MeshPass& meshes, SpriteBatch& sprites, ResourceCache& resources,
                FrameState& frame);

private:
    // The line batch, kept from frame to frame so its storage is reused.
    std::vector<Vertex2D> _lines;
    std::vector<uint32_t> _lineIndices;
};

}  // namespace engine::gl
