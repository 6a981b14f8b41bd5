/*
 * Draws a coloured rim around meshes by rendering their far sides with front faces culled. Prepare
 * stores the header, the first Render with an outline builds the program from it, and later frames
 * reuse the result. Render sets the camera once, colour and width for each Outline and the matrix
 * for each mesh, on the same GPU meshes that MeshPass draws.
 */
#include "engine/render/gl/OutlinePass.h"

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/ShaderSources.h"

namespace engine::gl {

void OutlinePass::Prepare(const std::string& header) {
    _header = header;
}

bool OutlinePass::ProgramReady() {
    if (_tried) return _ok;
    _tried = true;
    _ok = _program.Build(_header, shaders::OUTLINE_VERT, shaders::COLOR_FRAG, "outline");
    if (!_ok) Log::Error("Renderer: the outline shader did not build (see above); outlines are not drawn");
    return _ok;
}

void OutlinePass::Render(RenderSystem& system, ResourceCache& resources, FrameState& frame) {
    // The emptiness test comes first, so that ProgramReady does not build for nothing.
    if (system.Outlines().empty() || !ProgramReady()) return;
    _program.Use();
    glUniformMatrix4fv(_program.U("uViewProj"), 1, GL_FALSE, glm::value_ptr(frame.viewProj));
    glUniform2f(_program.U("uViewport"), static_cast<float>(frame.width), static_cast<float>(frame.height));
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    // An earlier mesh may have left depth writes off.
    glDepthMask(GL_TRUE);
    for (Outline* o : system.Outlines()) {
        const Color c = o->outlineColor;
        if (c.a <= 0.0f || o->outlineWidth <= 0.0f) continue;
        if (c.a < 1.0f) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        } else {
            glDisable(GL_BLEND);
        }
        glUniform4f(_program.U("uColor"), c.r, c.g, c.b, c.a);
        glUniform1f(_program.U("uWidth"), o->outlineWidth);
        for (MeshRenderer* r : o->GetComponentsInChildren<MeshRenderer>()) {
            Mesh* m = r->IsActiveAndEnabled() ? r->GetMesh() : nullptr;
            if (!m || m->TriangleCount() == 0) continue;
            GpuMesh* g = resources.Upload(*m);
            glUniformMatrix4fv(_program.U("uModel"), 1, GL_FALSE,
                               glm::value_ptr(r->transform()->LocalToWorldMatrix()));
            g->Draw(frame);
        }
    }
    // The outline program stays in use, so MeshPass needs Resume or Begin before it draws again.
    glCullFace(GL_BACK);
}

}  // namespace engine::gl
