#pragma once
// DrawListPass: the RenderSystem's DrawList2D passes, in their order. World passes (texts and
// labels placed in the world, in world units) are drawn at the end of the scene through the
// camera, blended, depth-tested without depth writes; 2D passes (the UI, in drawable pixels with
// the origin at the lower left) are drawn over everything with their scissor rectangles, without
// depth. Each pass fills a list kept from frame to frame, so its storage is reused. The 2D lists
// are filled before the scene is drawn, so that a screen they cover whole skips the scene.
#include <vector>

#include "engine/render/DrawList2D.h"
#include "engine/render/gl/FrameState.h"
#include "engine/render/gl/ResourceCache.h"
#include "engine/render/gl/ScreenCover.h"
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
    // Fills the 2D passes' lists for this frame (no GL), and says where their visible part starts:
    // covered when opaque quads hide everything drawn before them (see ScreenCover).
    ScreenCover::Start CollectScreen(RenderSystem& system, const FrameState& frame);
    // Sets the overlay's state (no depth test or writes, no culling, alpha blending) and draws
    // the collected 2D lists in drawable pixels, from `start` on.
    void RenderScreen(SpriteBatch& sprites, ResourceCache& resources, FrameState& frame,
                      const ScreenCover::Start& start);

private:
    DrawList2D _worldList;
    std::vector<DrawList2D> _screenLists;  // one per 2D pass, kept for their storage
    size_t _screenCount = 0;               // lists collected this frame
};

}  // namespace engine::gl
