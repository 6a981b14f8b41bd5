/*
 * Streams 2D vertices and indices through one vertex array and draws them either as a raw
 * primitive list or as the commands of a DrawList2D. Build only keeps the header; the first draw
 * compiles the program and makes the buffers through Ready. DrawVertices uses whatever program and
 * matrix Begin has set, while DrawList sets its own. Blending and depth state are left to the
 * caller.
 */
#include "engine/render/gl/SpriteBatch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/DrawList2D.h"
#include "engine/render/gl/ShaderSources.h"

namespace engine::gl {

SpriteBatch::~SpriteBatch() {
    if (_vao) glDeleteVertexArrays(1, &_vao);
    if (_vbo) glDeleteBuffers(1, &_vbo);
    if (_ibo) glDeleteBuffers(1, &_ibo);
}

bool SpriteBatch::Build(const std::string& header) {
    _header = header;
    return true;
}

bool SpriteBatch::Ready() {
    // A failed build leaves _ok false, so later calls return at once and draw nothing.
    if (_tried) return _ok;
    _tried = true;
    if (!_program.Build(_header, shaders::SPRITE_VERT, shaders::SPRITE_FRAG, "sprite")) return false;
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glGenBuffers(1, &_ibo);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    // The vertex array remembers this index buffer binding, and each attribute pointer below
    // remembers the vertex buffer bound when it is set.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
    const GLsizei stride = sizeof(Vertex2D);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex2D, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex2D, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex2D, color)));
    glBindVertexArray(0);
    _ok = true;
    return true;
}

bool SpriteBatch::Begin(const glm::mat4& mvp, bool disc) {
    if (!Ready()) return false;
    _program.Use();
    glUniformMatrix4fv(_program.U("uMvp"), 1, GL_FALSE, glm::value_ptr(mvp));
    SetDisc(disc);
    return true;
}

// Acts on the current program, so Begin has to come first. It also clears uAlpha, which DrawList
// may have left at 1.
void SpriteBatch::SetDisc(bool disc) {
    if (!_ok) return;
    glUniform1i(_program.U("uDisc"), disc ? 1 : 0);
    glUniform1i(_program.U("uAlpha"), 0);
}

void SpriteBatch::Upload(const std::vector<Vertex2D>& vertices, const std::vector<uint32_t>& indices) {
    // Bound first because the index buffer binding belongs to the vertex array; it stays bound for
    // the draw that follows.
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex2D)),
                 vertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STREAM_DRAW);
}

void SpriteBatch::DrawVertices(const std::vector<Vertex2D>& vertices, const std::vector<uint32_t>& indices,
                               GLenum mode, FrameState& frame) {
    if (!Ready()) return;
    Upload(vertices, indices);
    glDrawElements(mode, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
    ++frame.drawCalls;
}

void SpriteBatch::DrawList(const DrawList2D& list, const glm::mat4& projection, bool useScissor,
                           ResourceCache& resources, FrameState& frame, uint32_t fromIndex) {
    if (list.Commands().empty() || !Ready()) return;
    _program.Use();
    glUniform1i(_program.U("uTex"), 0);
    glUniform1i(_program.U("uDisc"), 0);
    const GLint alphaUniform = _program.U("uAlpha");
    int alpha = 0;
    glUniform1i(alphaUniform, alpha);
    glActiveTexture(GL_TEXTURE0);
    Upload(list.Vertices(), list.Indices());
    for (const DrawCommand2D& cmd : list.Commands()) {
        // Commands that end at or before fromIndex are dropped and one that straddles it is cut.
        // With fromIndex 6, a command of 12 indices from 0 draws the last 6, starting at byte
        // offset 24.
        if (cmd.indexCount == 0 || cmd.firstIndex + cmd.indexCount <= fromIndex) continue;
        const uint32_t first = std::max(cmd.firstIndex, fromIndex);
        if (useScissor && cmd.scissor) {
            // An empty clip rectangle shows nothing, and GL rejects negative sizes.
            if (cmd.scissorRect.z <= 0 || cmd.scissorRect.w <= 0) continue;
            glEnable(GL_SCISSOR_TEST);
            glScissor(static_cast<GLint>(std::floor(cmd.scissorRect.x)),
                      static_cast<GLint>(std::floor(cmd.scissorRect.y)),
                      static_cast<GLsizei>(std::ceil(cmd.scissorRect.z)),
                      static_cast<GLsizei>(std::ceil(cmd.scissorRect.w)));
        } else {
            // The previous command may have left the test on.
            glDisable(GL_SCISSOR_TEST);
        }
        const glm::mat4 mvp = projection * cmd.matrix;
        glUniformMatrix4fv(_program.U("uMvp"), 1, GL_FALSE, glm::value_ptr(mvp));
        glBindTexture(GL_TEXTURE_2D, resources.TextureId(cmd.texture));
        // The uniform is sent only when the kind of texture changes; alpha mirrors the value the
        // program holds.
        if (const int a = ResourceCache::IsAlpha(cmd.texture) ? 1 : 0; a != alpha)
            glUniform1i(alphaUniform, alpha = a);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.firstIndex + cmd.indexCount - first),
                       GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(first) * sizeof(uint32_t)));
        ++frame.drawCalls;
    }
    // Left on, the last rectangle would also clip later clears and draws.
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace engine::gl
