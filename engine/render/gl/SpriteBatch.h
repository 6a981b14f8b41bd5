#pragma once
// SpriteBatch: the sprite program and one streamed vertex array of Vertex2D (position, uv,
// colour), shared by everything drawn from vertices made on the CPU each frame: DrawList2D
// passes (texts, labels, the UI), particles and gizmo lines. Data is re-uploaded for every list
// (GL_STREAM_DRAW).
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/render/GL.h"
#include "engine/render/gl/FrameState.h"
#include "engine/render/gl/ResourceCache.h"
#include "engine/render/gl/ShaderProgram.h"

namespace engine {
class DrawList2D;
struct Vertex2D;
}  // namespace engine

namespace engine::gl {

class SpriteBatch {
public:
    SpriteBatch() = default;
    ~SpriteBatch();
    SpriteBatch(const SpriteBatch&) = delete;
    SpriteBatch& operator=(const SpriteBatch&) = delete;

    // Keeps the shaders' version line; the sprite program and the streamed vertex array are made
    // when something is first drawn (a first frame of plain rectangles needs none; see
    // DrawListPass). Always true.
    bool Build(const std::string& header);
    // Makes the program and the vertex array if not yet tried; false (logged once) when the
    // program does not build, and every draw then does nothing.
    bool Ready();

    // Makes the program current with this model-view-projection; disc: soft round particles
    // instead of the bound texture. False when the program is not Ready.
    bool Begin(const glm::mat4& mvp, bool disc);
    // Switches between soft discs and the texture for the following draws (after Begin).
    void SetDisc(bool disc);
    // Uploads vertices and indices and draws all of them as `mode` (GL_TRIANGLES, GL_LINES) with
    // the current program and texture.
    void DrawVertices(const std::vector<Vertex2D>& vertices, const std::vector<uint32_t>& indices,
                      GLenum mode, FrameState& frame);
    // Draws every command of a list: projection x the command's matrix, its texture (white for
    // none) and, with useScissor, its scissor rectangle in drawable pixels (a command with an
    // empty rectangle is skipped). Leaves the scissor test off. Indices before fromIndex (quads
    // hidden under later ones, see ScreenCover) are not drawn.
    void DrawList(const DrawList2D& list, const glm::mat4& projection, bool useScissor,
                  ResourceCache& resources, FrameState& frame, uint32_t fromIndex = 0);

private:
    // Uploads the streamed data into the vertex array (left bound).
    void Upload(const std::vector<Vertex2D>& vertices, const std::vector<uint32_t>& indices);

    ShaderProgram _program;
    GLuint _vao = 0, _vbo = 0, _ibo = 0;
    std::string _header;
    bool _tried = false, _ok = false;
};

}  // namespace engine::gl
