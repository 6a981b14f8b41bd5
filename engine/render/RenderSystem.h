#pragma once
// RenderSystem: the scene's drawable components and the hooks other systems draw through.
//
// Headless (the default) it only keeps the lists of enabled renderers, lights, outlines and
// particle systems that components register in OnEnable / OnDisable; it never touches OpenGL.
// When the platform layer has made a GL context it attaches a GlRenderer (AttachRenderer), and
// from then on, in the frame's Overlay phase (GlRenderer::RenderFrame), the scene is drawn under
// the main camera, then world-space passes (world text), then particles, outlines and
// (development mode) gizmos, then the 2D passes (UI, in order) and the ImGui passes; the scene
// is skipped while opaque 2D quads cover the whole screen. The platform presents the frame after
// Engine::Step returns.
//
// Drawing hooks for other folders (no GL needed on their side):
//   AddWorldPass  fills a DrawList2D whose quads are in world units (matrix per quad group):
//                 world-space text and labels; drawn depth-tested, blended, after opaque meshes.
//   Add2DPass     fills a DrawList2D in screen pixels (origin lower-left, y up, as DrawList2D
//                 says); scissor rectangles serve masks. Passes run in `order`. The UI's pass
//                 is UIDrawPass (order 0), installed by the platform's Window.
//   AddImGuiPass  runs inside an ImGui frame (ImGui:: calls allowed) in the Overlay phase; the
//                 frame is skipped when no pass wants to draw.
// Hooks run only when a window exists.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Engine.h"

namespace engine {

class MeshRenderer;
class DirectionalLight;
class Outline;
class ParticleSystem;
class DrawList2D;
class GlRenderer;
class Camera;
namespace ui {
class WorldText;
}

class RenderSystem : public System {
public:
    explicit RenderSystem(engine::Engine& engine);
    ~RenderSystem() override;
    int Priority() const override { return 900; }  // after UI layout and camera systems

    // Registration by the components (OnEnable / OnDisable).
    void Register(MeshRenderer* r);
    void Unregister(MeshRenderer* r);
    void Register(DirectionalLight* l);
    void Unregister(DirectionalLight* l);
    void Register(Outline* o);
    void Unregister(Outline* o);
    void Register(ParticleSystem* p);
    void Unregister(ParticleSystem* p);
    void Register(ui::WorldText* t);
    void Unregister(ui::WorldText* t);

    // Enabled components in enable order.
    const std::vector<MeshRenderer*>& Renderers() const { return _renderers; }
    const std::vector<Outline*>& Outlines() const { return _outlines; }
    const std::vector<ParticleSystem*>& ParticleSystems() const { return _particles; }
    const std::vector<ui::WorldText*>& WorldTexts() const { return _worldTexts; }
    // The scene's light: the first enabled directional light, or nullptr.
    DirectionalLight* MainLight() const { return _lights.empty() ? nullptr : _lights.front(); }

    // Ambient light added to every lit surface (linear colour).
    Color ambientColor{0.35f, 0.37f, 0.42f, 1.0f};

    // Drawing hooks (see the header comment); each returns an id for RemovePass.
    using ListPass = std::function<void(DrawList2D&)>;
    // overMeshes: drawn without the depth test, over every mesh.
    int AddWorldPass(int order, ListPass pass, bool overMeshes = false);
    int Add2DPass(int order, ListPass pass);
    // wanted (optional) says whether the pass has anything to draw this frame; a frame in which
    // no pass wants to draw runs no ImGui frame at all.
    int AddImGuiPass(int order, std::function<void()> pass, std::function<bool()> wanted = {});
    void RemovePass(int id);

    // The GL backend, attached by the platform layer once a context is current, detached before
    // the context goes. IsWindowed() is true while one is attached.
    void AttachRenderer(std::unique_ptr<GlRenderer> renderer);
    std::unique_ptr<GlRenderer> DetachRenderer();
    bool IsWindowed() const { return _renderer != nullptr; }
    GlRenderer* Renderer() const { return _renderer.get(); }

    // Renders the scene from `camera` (nullptr: the main camera) into the back buffer now and
    // reads it back as RGBA8, top row first. False (and pixels cleared) without a window.
    bool RenderCameraToPixels(Camera* camera, int& width, int& height, std::vector<unsigned char>& rgba);

    // Frame phases.
    void Render() override;
    void Overlay() override;

    // Called by the hooks' owner loop (the renderer); not for game code.
    struct Pass {
        int id;
        int order;
        ListPass list;
        std::function<void()> imgui;
        std::function<bool()> wanted;  // ImGui passes: none means always
        bool overMeshes = false;       // world passes: no depth test
    };
    const std::vector<Pass>& WorldPasses() const { return _worldPasses; }
    const std::vector<Pass>& Passes2D() const { return _passes2D; }
    const std::vector<Pass>& ImGuiPasses() const { return _imguiPasses; }
    engine::Engine& Engine() const { return _engine; }

private:
    int AddPass(std::vector<Pass>& list, Pass pass);

    engine::Engine& _engine;
    std::vector<MeshRenderer*> _renderers;
    std::vector<DirectionalLight*> _lights;
    std::vector<Outline*> _outlines;
    std::vector<ParticleSystem*> _particles;
    std::vector<ui::WorldText*> _worldTexts;
    std::vector<Pass> _worldPasses, _passes2D, _imguiPasses;
    int _nextPassId = 1;
    std::unique_ptr<GlRenderer> _renderer;
};

}  // namespace engine
