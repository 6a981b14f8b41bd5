#pragma once
// Gizmos: editor-style debug shapes (wire and solid cubes and spheres, lines) recorded each
// frame. The renderer draws them over the scene in development mode when a window exists;
// headless runs only record them, so tests can read what was drawn.
//
// Calls made during a frame (any phase, from Update to OnGUI) are collected; at the end of the
// frame they become LastFrame() and the next frame starts empty. The colour and matrix are
// state: they stay as last set (also across frames) until changed. Shapes are given in the
// space of the current matrix (identity: world space). Calls without a running engine are
// ignored.
//
// Components that draw their gizmos on request implement GizmoDrawer; the renderer calls their
// OnDrawGizmos in development mode before drawing (headless: call it yourself).
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Engine.h"

namespace engine {

enum class GizmoShape { WireCube, Cube, WireSphere, Sphere, Line };

struct GizmoCommand {
    GizmoShape shape;
    glm::vec3 a;  // centre (cubes, spheres) or start (lines)
    glm::vec3 b;  // size (cubes), end (lines); x is the radius of spheres
    Color color;
    glm::mat4 matrix;  // the gizmo matrix in force when drawn
};

class Gizmos {
public:
    static Color GetColor();
    static void SetColor(const Color& color);
    static glm::mat4 GetMatrix();
    static void SetMatrix(const glm::mat4& matrix);

    static void DrawWireCube(const glm::vec3& center, const glm::vec3& size);
    static void DrawCube(const glm::vec3& center, const glm::vec3& size);
    static void DrawWireSphere(const glm::vec3& center, float radius);
    static void DrawSphere(const glm::vec3& center, float radius);
    static void DrawLine(const glm::vec3& from, const glm::vec3& to);
    static void DrawRay(const glm::vec3& from, const glm::vec3& direction) {
        DrawLine(from, from + direction);
    }

    // What was recorded so far in the frame in progress (valid until the next gizmo call).
    static const std::vector<GizmoCommand>& Recorded();
    // What the last completed frame recorded.
    static const std::vector<GizmoCommand>& LastFrame();
};

// A component that draws gizmos when asked (see Gizmos).
class GizmoDrawer {
public:
    virtual ~GizmoDrawer() = default;
    virtual void OnDrawGizmos() = 0;
};

// Per-run gizmo state; ends each frame's recording. Reached through Gizmos.
class GizmoSystem : public System {
public:
    explicit GizmoSystem(engine::Engine& engine) : _engine(engine) {}
    int Priority() const override { return 1000; }  // after the renderer has drawn the frame
    void EndOfFrame() override;

    // Calls OnDrawGizmos of every active GizmoDrawer component of the loaded scenes.
    void CollectFromScene();

    Color color = Color::White();
    glm::mat4 matrix{1.0f};
    std::vector<GizmoCommand> recording;
    std::vector<GizmoCommand> lastFrame;

private:
    engine::Engine& _engine;
};

}  // namespace engine
