#pragma once
// DrawListPass: the RenderSystem's DrawList2D passes, in their order. World passes (texts and
// labels placed in the world, in world units) are drawn at the end of the scene through the
// camera, blended, depth-tested without depth writes; 2D passes (the UI, in drawable pixels with
// the origin at the lower left) are drawn over everything with their scissor rectangles, without
// depth. Each pass fills a list kept from frame to frame, so its storage is reused.
#include "engine/render/DrawList2D.h"
#include "engine/render/gl/FrameState.h"
#include "engine/render/gl/ResourceCache.h"
#include "engine/render/gl/SpriteBatch.h"

namespace engine {
class RenderSystem;
}

namespace engine::gl {

class DrawListPass {
public:
    // Draws the world passes through the frame's camera (nothing, and no state change, when
    // there are none).
    void RenderWorld(RenderSystem& system, SpriteBatch& sprites, ResourceCache& resources, FrameState& frame);
    // Sets the overlay's state (no depth test or writes, no culling, alpha blending) and draws
    // the 2D passes in drawable pixels.
    void RenderScreen(RenderSystem& system, SpriteBatch& sprites, ResourceCache& resources,
                      FrameState& frame);

private:
    DrawList2D _worldList;
    DrawList2D _screenList;
};

}  // namespace engine::gl
