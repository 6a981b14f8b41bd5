/*
 * Paints a camera's sky colours over the whole view with a single triangle. The program and vertex
 * array are made on the first Render, and the header matters only in that call. Later calls just
 * set state and uniforms and draw, leaving depth test, blending and culling off for whoever draws
 * next.
 */
#include "engine/render/gl/SkyPass.h"

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/render/Sky.h"
#include "engine/render/gl/ShaderSources.h"

namespace engine::gl {

SkyPass::~SkyPass() {
    if (_vao) glDeleteVertexArrays(1, &_vao);
}

void SkyPass::Render(const Sky& sky, const std::string& header, FrameState& frame) {
    if (!_tried) {
        _tried = true;
        _ok = _program.Build(header, shaders::SKY_VERT, shaders::SKY_FRAG, "sky");
        if (_ok) glGenVertexArrays(1, &_vao);
        else Log::Error("Renderer: the sky's shaders did not build (see above); cameras show their background colour");
    }
    if (!_ok) return;
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    _program.Use();
    const glm::mat4 inverse = glm::inverse(frame.viewProj);
    glUniformMatrix4fv(_program.U("uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3f(_program.U("uTop"), sky.topColor.r, sky.topColor.g, sky.topColor.b);
    glUniform3f(_program.U("uHorizon"), sky.horizonColor.r, sky.horizonColor.g, sky.horizonColor.b);
    glUniform3f(_program.U("uGround"), sky.groundColor.r, sky.groundColor.g, sky.groundColor.b);
    // The array holds no attributes, but a core context refuses to draw without one bound.
    glBindVertexArray(_vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    ++frame.drawCalls;
    // Writes go back on, or later depth clears and meshes would leave no depth.
    glDepthMask(GL_TRUE);
}

}  // namespace engine::gl
