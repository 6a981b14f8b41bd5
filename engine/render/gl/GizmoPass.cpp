/*
 * Draws the recorded gizmo commands in one walk: solid shapes go to the mesh pass at once, while
 * line shapes are turned into world-space vertices and gathered in the two member arrays. After
 * the walk the gathered lines go out through the sprite batch in a single call. The mesh program
 * must stay current during the walk, so the sprite batch is begun only once the last solid shape
 * is drawn.
 */
#include "engine/render/gl/GizmoPass.h"

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/render/Gizmos.h"
#include "engine/render/PrimitiveMeshes.h"

namespace engine::gl {

void GizmoPass::Render(engine::Engine& engine, MeshPass& meshes, SpriteBatch& sprites,
                       ResourceCache& resources, FrameState& frame) {
    GizmoSystem& gizmos = engine.GetSystem<GizmoSystem>();
    gizmos.CollectFromScene();
    const auto& cmds = gizmos.recording;
    if (cmds.empty()) return;
    _lines.clear();
    _lineIndices.clear();
    // Both ends are transformed on the CPU, so lines with different matrices fit in one batch
    // under a single view-projection. Each line adds two vertices of its own: the third one starts
    // at base 4 and uses indices 4 and 5.
    auto line = [&](const glm::mat4& m, glm::vec3 a, glm::vec3 b, const Color& c) {
        const uint32_t base = static_cast<uint32_t>(_lines.size());
        _lines.push_back({glm::vec3(m * glm::vec4(a, 1)), {0, 0}, c});
        _lines.push_back({glm::vec3(m * glm::vec4(b, 1)), {0, 0}, c});
        _lineIndices.insert(_lineIndices.end(), {base, base + 1});
    };
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    // Solid shapes first, lines over them.
    meshes.BeginFlat(frame.viewProj, resources.WhiteTexture());
    for (const GizmoCommand& g : cmds) {
        if (g.shape == GizmoShape::Cube || g.shape == GizmoShape::Sphere) {
            const bool cube = g.shape == GizmoShape::Cube;
            Mesh* m = PrimitiveMeshes::Shared(engine, cube ? PrimitiveType::Cube : PrimitiveType::Sphere);
            // A cube's b is its full size, but a sphere's b.x is a radius, as in the wire sphere
            // below, so it is doubled to a diameter: 0.5 scales by 1.
            const glm::vec3 scale = cube ? g.b : glm::vec3(g.b.x * 2.0f);
            const glm::mat4 model = glm::scale(glm::translate(g.matrix, g.a), scale);
            meshes.DrawFlat(*resources.Upload(*m), model, g.color, frame);
        } else if (g.shape == GizmoShape::Line) {
            line(g.matrix, g.a, g.b, g.color);
        } else if (g.shape == GizmoShape::WireCube) {
            const glm::vec3 h = g.b * 0.5f;
            // Twelve edges: for each axis, the two bits of s choose the signs on the other two
            // axes, and the edge runs from -h to +h along the axis. Axis 0 with s = 1 goes from
            // (-x, +y, -z) to (+x, +y, -z).
            for (int axis = 0; axis < 3; ++axis)
                for (int s = 0; s < 4; ++s) {
                    glm::vec3 a = -h, b;
                    const int o1 = (axis + 1) % 3, o2 = (axis + 2) % 3;
                    a[o1] = (s & 1) ? h[o1] : -h[o1];
                    a[o2] = (s & 2) ? h[o2] : -h[o2];
                    b = a;
                    b[axis] = h[axis];
                    line(g.matrix, g.a + a, g.a + b, g.color);
                }
        } else if (g.shape == GizmoShape::WireSphere) {
            constexpr int seg = 32;
            for (int plane = 0; plane < 3; ++plane)
                for (int i = 0; i < seg; ++i) {
                    // Point k of the circle spanned by axis plane and the next one. k = 8 is a
                    // quarter turn, on the second axis; k = 32 is a full turn, so the last segment
                    // closes the circle.
                    auto at = [&](int k) {
                        const float t = glm::two_pi<float>() * static_cast<float>(k) / seg;
                        glm::vec3 p(0.0f);
                        p[plane] = std::cos(t) * g.b.x;
                        p[(plane + 1) % 3] = std::sin(t) * g.b.x;
                        return g.a + p;
                    };
                    line(g.matrix, at(i), at(i + 1), g.color);
                }
        }
    }
    if (!_lineIndices.empty()) {
        sprites.Begin(frame.viewProj, /*disc=*/false);
        glBindTexture(GL_TEXTURE_2D, resources.WhiteTexture());
        sprites.DrawVertices(_lines, _lineIndices, GL_LINES, frame);
    }
}

}  // namespace engine::gl
