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
    // Builds the outline program; false when it does not build (logged).
    bool Build(const std::string& header);
    // Draws the outlines of `system` seen from the frame's camera; leaves back faces culled.
    void Render(RenderSystem& system, ResourceCache& resources, FrameState& frame);

private:
    ShaderProgram _program;
};

}  // namespace engine::gl
