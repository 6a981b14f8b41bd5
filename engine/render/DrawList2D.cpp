/*
 * Batches quads into shared vertex and index arrays, cut into commands that cover runs of indices
 * with the same texture, scissor and matrix. AddQuad asks Current for the command to extend; only
 * the last one is compared, so quads keep their order. Setting a matrix or scissor just stores
 * state, which reaches a command with the next quad.
 */
#include "engine/render/DrawList2D.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

void DrawList2D::Clear() {
    _vertices.clear();
    _indices.clear();
    _commands.clear();
    _scissors.clear();
    _matrix = glm::mat4(1.0f);
}

void DrawList2D::SetMatrix(const glm::mat4& matrix) {
    _matrix = matrix;
}

void DrawList2D::PushScissor(const glm::vec4& rect) {
    glm::vec4 r = rect;
    if (!_scissors.empty()) {
        const glm::vec4& o = _scissors.back();
        const float x0 = std::max(r.x, o.x), y0 = std::max(r.y, o.y);
        const float x1 = std::min(r.x + r.z, o.x + o.z), y1 = std::min(r.y + r.w, o.y + o.w);
        // Enclosing {0, 0, 100, 100} and pushed {50, 50, 100, 100} give {50, 50, 50, 50}. Disjoint
        // rectangles end with zero size, never a negative one.
        r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    _scissors.push_back(r);
}

void DrawList2D::PopScissor() {
    if (_scissors.empty()) {
        Log::Error("DrawList2D::PopScissor without a matching PushScissor");
        return;
    }
    _scissors.pop_back();
}

DrawCommand2D& DrawList2D::Current(const Texture* texture) {
    const bool scissor = !_scissors.empty();
    const glm::vec4 rect = scissor ? _scissors.back() : glm::vec4(0.0f);
    if (!_commands.empty()) {
        DrawCommand2D& last = _commands.back();
        if (last.texture == texture && last.scissor == scissor && (!scissor || last.scissorRect == rect) &&
            last.matrix == _matrix)
            return last;
    }
    DrawCommand2D cmd;
    cmd.texture = texture;
    cmd.firstIndex = static_cast<uint32_t>(_indices.size());
    cmd.scissor = scissor;
    cmd.scissorRect = rect;
    cmd.matrix = _matrix;
    _commands.push_back(cmd);
    return _commands.back();
}

void DrawList2D::AddQuad(glm::vec2 min, glm::vec2 max, const Color& color, const Texture* texture,
                         glm::vec2 uvMin, glm::vec2 uvMax) {
    const glm::vec3 corners[4] = {{min.x, min.y, 0}, {max.x, min.y, 0}, {max.x, max.y, 0}, {min.x, max.y, 0}};
    const glm::vec2 uvs[4] = {{uvMin.x, uvMin.y}, {uvMax.x, uvMin.y}, {uvMax.x, uvMax.y}, {uvMin.x, uvMax.y}};
    AddQuad(corners, uvs, color, texture);
}

void DrawList2D::AddQuad(const glm::vec3 corners[4], const glm::vec2 uvs[4], const Color& color,
                         const Texture* texture) {
    // Must run before the indices are appended, since a new command takes its firstIndex from
    // their current count. The reference stays valid because nothing below grows _commands.
    DrawCommand2D& cmd = Current(texture);
    const uint32_t base = static_cast<uint32_t>(_vertices.size());
    for (int i = 0; i < 4; ++i) _vertices.push_back({corners[i], uvs[i], color});
    // Two triangles sharing the diagonal from corner 0 to corner 2; the second quad has base 4 and
    // adds 4, 5, 6, 4, 6, 7.
    _indices.insert(_indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    cmd.indexCount += 6;
}

}  // namespace engine
