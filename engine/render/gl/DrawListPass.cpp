#include "engine/render/gl/DrawListPass.h"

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
        _worldList.Clear();
        p.list(_worldList);
        sprites.DrawList(_worldList, frame.viewProj, /*useScissor=*/false, resources, frame);
    }
}

void DrawListPass::RenderScreen(RenderSystem& system, SpriteBatch& sprites, ResourceCache& resources,
                                FrameState& frame) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const glm::mat4 screen = glm::ortho(0.0f, static_cast<float>(frame.width), 0.0f,
                                        static_cast<float>(frame.height), -1.0f, 1.0f);
    for (const RenderSystem::Pass& p : system.Passes2D()) {
        _screenList.Clear();
        p.list(_screenList);
        sprites.DrawList(_screenList, screen, /*useScissor=*/true, resources, frame);
    }
}

}  // namespace engine::gl
