#pragma once
// GlRenderer: draws a RenderSystem's scene with OpenGL 3.3 core, using only what GLES 3.0 has.
// Made by the platform layer once a context is current (see RenderSystem::AttachRenderer).
#include <memory>
#include <vector>

namespace engine {

class Engine;
class RenderSystem;
class Camera;

class GlRenderer {
public:
    // Needs a current GL context; sizes are the drawable's pixels.
    GlRenderer(Engine& engine, int width, int height);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // The drawable changed size.
    void Resize(int width, int height);
    int Width() const;
    int Height() const;

    // Clears and draws the scene from camera (nullptr: background only), then world passes,
    // particles, outlines and gizmos (development mode).
    void RenderScene(RenderSystem& system, Camera* camera);
    // Draws the 2D passes and the ImGui passes.
    void RenderOverlay(RenderSystem& system);
    // Reads the back buffer as RGBA8, top row first.
    bool ReadPixels(int& width, int& height, std::vector<unsigned char>& rgba);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
