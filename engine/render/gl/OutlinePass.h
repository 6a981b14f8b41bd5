#pragma once
// OutlinePass: the outlines of every Outline component, drawn between the opaque and the
// transparent meshes as inverted hulls: the back faces of each mesh under the Outline, pushed out
// along their smoothed normals by outlineWidth pixels, in outlineColor (blended when its alpha is
// below 1; nothing drawn for alpha 0 or width 0).
#include <string>

#include "engine/render/gl/FrameState.h"
#include "engine/render/gl/ResourceCache.h"
#include "engine/render/gl/ShaderProgram.h"

namespace engine {
class RenderSystem;
}

namespace engine::gl {

class OutlinePass {
public:
    // Keeps the shaders' version line. The program itself is built by the first frame with an
    // outline to draw (on a software driver each linked program costs memory, and many levels
    // show no outline); when it does not build, that is logged once and no outline is drawn.
    void Prepare(const std::string& header);
    // Draws the outlines of `system` seen from the frame's camera; leaves back faces culled.
    void Render(RenderSystem& system, ResourceCache& resources, FrameState& frame);

private:
    // Builds the program the first time it is asked for; false when it did not build.
    bool ProgramReady();

    ShaderProgram _program;
    std::string _header;
    bool _tried = false;  // the program was built (or failed to)
    bool _ok = false;
};

}  // namespace engine::gl
