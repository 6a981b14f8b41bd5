#pragma once
// SkyPass: fills the view with its camera's Sky (engine/render/Sky.h) right after the clear:
// one full-screen triangle, no depth test or write, so every mesh drawn after covers it.
#include <string>

#include "engine/render/GL.h"
#include "engine/render/gl/FrameState.h"
#include "engine/render/gl/ShaderProgram.h"

namespace engine {
class Sky;
}

namespace engine::gl {

class SkyPass {
public:
    SkyPass() = default;
    // Deletes the vertex array; the context must be current.
    ~SkyPass();
    SkyPass(const SkyPass&) = delete;
    SkyPass& operator=(const SkyPass&) = delete;

    // Draws `sky` seen through frame.viewProj; builds its program the first time (a program that
    // does not build is logged once, and the sky is skipped from then on).
    void Render(const Sky& sky, const std::string& header, FrameState& frame);

private:
    ShaderProgram _program;
    GLuint _vao = 0;
    bool _tried = false;
    bool _ok = false;
};

}  // namespace engine::gl
