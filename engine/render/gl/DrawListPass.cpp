/*
 * Fills the lists of the registered passes through their callbacks and hands them to the
 * SpriteBatch. In a frame, CollectScreen must run before RenderScreen, which draws the lists and
 * the count left in the members and takes the start that CollectScreen returned. RenderWorld is
 * independent of both and uses a list of its own.
 */
#include "engine/render/gl/DrawListPass.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/RenderSystem.h"

namespace engine::gl {

void DrawListPass::RenderWorld(RenderSystem& system, SpriteBatch& sprites, ResourceCache& resources,
                               FrameState& frame) {
    if (system.WorldPasses().empty()) return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    for (const RenderSystem::Pass& p : system.WorldPasses()) {
        // One list serves all the world passes, so each must be drawn before the next one clears
        // it.
        _worldList.Clear();
        p.list(_worldList);
        if (p.overMeshes) glDisable(GL_DEPTH_TEST);
        sprites.DrawList(_worldList, frame.viewProj, /*useScissor=*/false, resources, frame);
        // Switched back on so that the next pass is depth-tested again; the loop relies on the
        // test being on when it starts.
        if (p.overMeshes) glEnable(GL_DEPTH_TEST);
    }
}

ScreenCover::Start DrawListPass::CollectScreen(RenderSystem& system, const FrameState& frame) {
    const auto& passes = system.Passes2D();
    // Grows but never shrinks. After a drop from three passes to two, the third list still holds
    // old quads, and _screenCount keeps it from being read.
    if (_screenLists.size() < passes.size()) _screenLists.resize(passes.size());
    _screenCount = passes.size();
    for (size_t i = 0; i < passes.size(); ++i) {
        _screenLists[i].Clear();
        passes[i].list(_screenLists[i]);
    }
    return ScreenCover::Find(_screenLists, _screenCount, frame.width, frame.height);
}

void DrawListPass::RenderScreen(SpriteBatch& sprites, ResourceCache& resources, FrameState& frame,
                                const ScreenCover::Start& start) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const glm::mat4 screen = glm::ortho(0.0f, static_cast<float>(frame.width), 0.0f,
                                        static_cast<float>(frame.height), -1.0f, 1.0f);
    ScreenCover::Start from = start;
    Color colour;
    // A cover that is nothing but plain rectangles of one colour is a clear of the screen: a frame
    // that is all curtain runs no shader.
    if (start.covered &&
        ScreenCover::ClearRun(_screenLists, _screenCount, frame.width, frame.height, from, colour)) {
        // glClear obeys the scissor test, so a box left enabled would limit the clear to a part of
        // the screen.
        glDisable(GL_SCISSOR_TEST);
        glClearColor(colour.r, colour.g, colour.b, colour.a);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // With a cover starting at list 2, index 5, lists 0 and 1 are skipped, list 2 is drawn from 5
    // and later lists from 0.
    const size_t list = start.covered ? from.list : 0;
    for (size_t i = list; i < _screenCount; ++i)
        sprites.DrawList(_screenLists[i], screen, /*useScissor=*/true, resources, frame,
                         start.covered && i == list ? from.index : 0);
}

}  // namespace engine::gl
