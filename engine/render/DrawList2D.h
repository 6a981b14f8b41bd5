#pragma once
// DrawList2D: textured, coloured quads collected on the CPU for the renderer's 2D and world
// passes (UI images and texts, world-space labels). Filling a list needs no GL: the UI can be
// tested headless by reading a list back.
//
// Coordinates are list units mapped by the current matrix (identity by default). In a 2D pass
// the renderer draws list units as screen pixels, origin at the lower-left corner of the
// screen, y up (the UI's convention for a root canvas); in a world pass as world units under the
// main camera. Quads are drawn in the order added, blended by alpha. Scissor rectangles (2D
// passes only) are screen pixels, origin lower-left; pushes intersect with the enclosing one.
// A null texture means plain colour.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Color.h"

namespace engine {

class Texture;

struct Vertex2D {
    glm::vec3 position;  // list units (z: 0 for flat lists)
    glm::vec2 uv;        // 0..1, v = 0 at the bottom of the texture
    Color color;
};

struct DrawCommand2D {
    const Texture* texture = nullptr;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    bool scissor = false;
    glm::vec4 scissorRect{0.0f};  // x, y, width, height in screen pixels (origin lower-left)
    glm::mat4 matrix{1.0f};
};

class DrawList2D {
public:
    // Empties the list and resets matrix and scissor.
    void Clear();

    // Matrix applied to the quads added from now on (world passes place text with it).
    void SetMatrix(const glm::mat4& matrix);
    const glm::mat4& Matrix() const { return _matrix; }

    // Restricts drawing to a screen rectangle (x, y, width, height; lower-left origin) until the
    // matching PopScissor; nested pushes keep the intersection.
    void PushScissor(const glm::vec4& rect);
    void PopScissor();

    // An axis-aligned quad from min to max (list units) showing the texture's uv rectangle.
    void AddQuad(glm::vec2 min, glm::vec2 max, const Color& color, const Texture* texture = nullptr,
                 glm::vec2 uvMin = {0, 0}, glm::vec2 uvMax = {1, 1});
    // A quad of four corners in the order lower-left, lower-right, upper-right, upper-left,
    // with a uv per corner (rotated or skewed images, 3D labels).
    void AddQuad(const glm::vec3 corners[4], const glm::vec2 uvs[4], const Color& color,
                 const Texture* texture);

    const std::vector<Vertex2D>& Vertices() const { return _vertices; }
    const std::vector<uint32_t>& Indices() const { return _indices; }
    const std::vector<DrawCommand2D>& Commands() const { return _commands; }
    int QuadCount() const { return static_cast<int>(_indices.size() / 6); }

private:
    // The command the next quad joins (a new one when texture, scissor or matrix changed).
    DrawCommand2D& Current(const Texture* texture);

    std::vector<Vertex2D> _vertices;
    std::vector<uint32_t> _indices;
    std::vector<DrawCommand2D> _commands;
    std::vector<glm::vec4> _scissors;
    glm::mat4 _matrix{1.0f};
};

}  // namespace engine
