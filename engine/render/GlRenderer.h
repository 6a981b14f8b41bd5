#pragma once
// GlRenderer: draws a RenderSystem's scene with OpenGL 3.3 core (or GLES 3.0), using nothing
// a GLES 3.0 phone lacks. Made by the platform layer once a context is current and epoxy can
// resolve GL calls (see RenderSystem::AttachRenderer); destroyed while that context is current.
//
// A frame (RenderFrame), one pass of engine/render/gl each (namespace
// engine::gl; the shaders are the files of engine/render/gl/shaders):
//   1. Clear to the camera's background colour; with a Sky on the camera's object, SkyPass then
//      fills the view with its gradient (after the shadow map, before any mesh).
//   2. ShadowPass: shadow map (1024^2 16-bit depth, from the main light, fitted around every
//      renderer, casters culled as their materials cull) when the light's shadows are Hard (one
//      compare) or Soft (3 x 3 filtered compares).
//   3. MeshPass: meshes with render queue <= 2500, by queue then front to back (DrawQueue);
//      Lambert light + ambient, material colour x main texture (uv scale/offset),
//      "_ALPHATEST_ON" with "_Cutoff", the sky's haze with distance.
//   4. OutlinePass: inverted hulls pushed out along smoothed normals by outlineWidth pixels.
//   5. MeshPass: meshes with queue > 2500, by queue then back to front.
//   6. ParticlePass (camera-facing quads, soft discs), DrawListPass's world passes (DrawList2D
//      in world units).
//   Overlay: GizmoPass (development mode), DrawListPass's 2D passes (screen pixels), ImGuiPass.
//   Steps 2-6 and the gizmos are skipped in a frame whose 2D passes cover the screen with opaque
//   quads (a closed curtain, a loading screen): nothing of them could show. The exception: the
//   WARM_BEHIND_COVER_FRAME-th covered frame before the scene was first drawn draws it behind the
//   cover, so the driver compiles the scene's shaders while nothing moves on screen.
// GPU copies of meshes and textures live in gl::ResourceCache; streamed 2D vertices go through
// gl::SpriteBatch.
// Blending and depth writes follow the material's "_SrcBlend", "_DstBlend" (blend-mode numbers:
// 0 zero, 1 one, 2 dst colour, 3 src colour, 4 1-dst colour, 5 src alpha, 6 1-src colour,
// 7 dst alpha, 8 1-dst alpha, 9 src alpha saturate, 10 1-src alpha) and "_ZWrite" (int or
// float properties); without them, queues above 2500 blend by alpha without depth writes.
// "_Cull" (0 off, 1 front, 2 back; default back) picks the culled side. Shaders named
// "Unlit…", "UI…" or "Sprites…" are not lit. Render queue -1 means the shader's queue (2000).
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Engine;
class RenderSystem;
class Camera;

class GlRenderer {
public:
    // Which covered frame, counted from the start while the scene has not been drawn, draws it
    // behind the cover: the second, in which a level manager that loads the level one frame after
    // the start builds it (so the level is ready a frame sooner); the start-up's first frame stays
    // quick, running no shader.
    static constexpr int WARM_BEHIND_COVER_FRAME = 2;

    // Needs a current GL context; sizes are the drawable's pixels. Check Ok() after.
    GlRenderer(engine::Engine& engine, int width, int height);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // False when the 2D passes' shaders could not be built (the reason is logged). The scene's
    // are built when a frame first shows the scene; if they fail then, that is logged and the
    // scene is not drawn.
    bool Ok() const;
    // "4.5 (Core Profile) Mesa …" / "OpenGL ES 3.2 …".
    const char* VersionString() const;

    // The drawable changed size.
    void Resize(int width, int height);
    int Width() const;
    int Height() const;

    // Installs Dear ImGui's renderer backend; newFrame starts the platform side of an ImGui
    // frame (ImGui_ImplSDL2_NewFrame). Without it ImGui passes are skipped.
    void EnableImGui(std::function<void()> newFrame);

    // Clears and draws the scene from camera (nullptr: background only).
    void RenderScene(RenderSystem& system, Camera* camera);
    // A whole frame: fills the 2D passes' lists, then draws the scene from camera (as RenderScene)
    // and gizmos (development mode) unless opaque 2D quads cover the whole screen (then only the
    // clear; see gl::ScreenCover), then the visible part of the 2D passes and the ImGui passes.
    void RenderFrame(RenderSystem& system, Camera* camera);
    // Reads the back buffer as RGBA8 (alpha forced to 255), top row first.
    bool ReadPixels(int& width, int& height, std::vector<unsigned char>& rgba);

    // Frame statistics of the last RenderScene.
    int DrawCalls() const;
    // A frame has drawn the scene (seen or behind a cover): its shaders and their variants are made.
    bool SceneDrawn() const;
    // The mesh program's variants built so far: bit v for gl::MeshPass's variant v (0 plain, built
    // by the scene's first frame; 1 skinned, 2 vertex colours, 3 both), each built the first time
    // an item needs it, so a scene without skinned or vertex-coloured meshes compiles neither.
    unsigned MeshProgramVariants() const;

private:
    // RenderScene; with hidden, only the clear.
    void DrawScene(RenderSystem& system, Camera* camera, bool hidden);

    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
