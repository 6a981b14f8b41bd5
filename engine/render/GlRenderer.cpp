#include "engine/render/GlRenderer.h"

#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <fmt/format.h>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/LoadProfile.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryTally.h"
#include "engine/core/Transform.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/GL.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sky.h"
#include "engine/render/gl/DrawListPass.h"
#include "engine/render/gl/DrawQueue.h"
#include "engine/render/gl/FrameState.h"
#include "engine/render/gl/GizmoPass.h"
#include "engine/render/gl/ImGuiPass.h"
#include "engine/render/gl/InstanceBatches.h"
#include "engine/render/gl/MeshPass.h"
#include "engine/render/gl/OutlinePass.h"
#include "engine/render/gl/ParticlePass.h"
#include "engine/render/gl/ResourceCache.h"
#include "engine/render/gl/ShaderProgram.h"
#include "engine/render/gl/ShadowPass.h"
#include "engine/render/gl/SkyPass.h"
#include "engine/render/gl/SpriteBatch.h"

namespace engine {

// The passes and what they share; declared in the order they are made (and destroyed in reverse:
// ImGui's backend first).
struct GlRenderer::Impl {
    engine::Engine& engine;
    bool ok = false;
    bool es = false;
    gl::FrameState frame;
    gl::ResourceCache resources;
    gl::DrawQueue queue;
    gl::InstanceBatches batches;  // the opaque part of the queue, kind by kind
    gl::MeshPass meshes;
    gl::ShadowPass shadow;
    gl::SkyPass sky;
    gl::OutlinePass outlines;
    gl::SpriteBatch sprites;
    gl::ParticlePass particles;
    gl::DrawListPass lists;
    gl::GizmoPass gizmos;
    gl::ImGuiPass imgui;
    std::map<std::string, int> errorsLogged;
    std::string header;       // the shaders' version line
    bool sceneTried = false;  // the scene's programs were built (or failed to)
    bool sceneOk = false;
    bool sceneDrawn = false;  // a frame has drawn the scene: the driver has its shaders' variants
    int coveredFrames = 0;    // frames covered before the scene was first drawn

    explicit Impl(engine::Engine& e) : engine(e) {}

    // The programs of the scene's passes, built the first time a frame shows the scene (a first
    // frame behind a curtain needs none); false, logged once, when they do not build.
    bool SceneProgramsReady() {
        if (sceneTried) return sceneOk;
        sceneTried = true;
        sceneOk = meshes.Build(header) && shadow.Build(header);
        outlines.Prepare(header);  // built by the first frame with an outline
        if (!sceneOk)
            Log::Error("Renderer: the scene's shaders did not build (see above); the scene is not drawn");
        return sceneOk;
    }

    // Logs each kind of GL error once per place.
    void CheckErrors(const char* where) {
        for (GLenum err = glGetError(); err != GL_NO_ERROR; err = glGetError()) {
            const std::string key = fmt::format("{}:{}", where, err);
            if (errorsLogged[key]++ == 0)
                Log::Warning(fmt::format("Renderer: GL error 0x{:x} in {}", err, where));
        }
    }
};

GlRenderer::GlRenderer(engine::Engine& engine, int width, int height)
    : _impl(std::make_unique<Impl>(engine)) {
    DriverMemoryScope driverMemory;  // the shaders' compiled programs
    Impl& d = *_impl;
    d.frame.width = width;
    d.frame.height = height;
    d.es = NESTWORK_GL_IS_ES();
    d.header = gl::ShaderProgram::VersionHeader(d.es);
    d.ok = d.sprites.Build(d.header);
    if (!d.ok) return;
    d.resources.Create();
    d.CheckErrors("start-up");
}

GlRenderer::~GlRenderer() = default;

bool GlRenderer::Ok() const {
    return _impl->ok;
}
const char* GlRenderer::VersionString() const {
    return reinterpret_cast<const char*>(glGetString(GL_VERSION));
}

void GlRenderer::Resize(int width, int height) {
    _impl->frame.width = width;
    _impl->frame.height = height;
}
int GlRenderer::Width() const {
    return _impl->frame.width;
}
int GlRenderer::Height() const {
    return _impl->frame.height;
}
int GlRenderer::DrawCalls() const {
    return _impl->frame.drawCalls;
}
bool GlRenderer::SceneDrawn() const {
    return _impl->sceneDrawn;
}
unsigned GlRenderer::MeshProgramVariants() const {
    unsigned bits = 0;
    for (int v = 0; v < gl::MeshPass::VARIANT_COUNT; ++v)
        if (_impl->meshes.HasBuilt(v)) bits |= 1u << v;
    return bits;
}

void GlRenderer::EnableImGui(std::function<void()> newFrame) {
    _impl->imgui.Enable(_impl->es, std::move(newFrame));
}

void GlRenderer::RenderScene(RenderSystem& system, Camera* camera) {
    DriverMemoryScope driverMemory;  // shader variants the driver makes at draw time
    DrawScene(system, camera, /*hidden=*/false);
}

void GlRenderer::DrawScene(RenderSystem& system, Camera* camera, bool hidden) {
    Impl& d = *_impl;
    gl::FrameState& frame = d.frame;
    frame.drawCalls = 0;
    if (!d.ok) return;
    d.resources.Sweep(d.engine.Time().frameCount);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, frame.width, frame.height);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    const Color bg = camera ? camera->backgroundColor : Color::Black();
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    frame.haveCamera = camera != nullptr;
    if (!camera || hidden || !d.SceneProgramsReady()) return;
    // The first frame that draws the scene: the driver's shader variants are made in its calls.
    std::optional<LoadTimer> firstDraw;
    if (!d.sceneDrawn) firstDraw.emplace(LoadPhase::FirstDraw);

    const Transform* ct = camera->transform();
    frame.viewProj = camera->ProjectionMatrix() * camera->ViewMatrix();
    frame.cameraPos = ct->Position();
    frame.cameraRight = ct->Right();
    frame.cameraUp = ct->Up();
    frame.cameraForward = ct->Forward();
    const Sky* sky = camera->GetComponent<Sky>();
    if (sky && !sky->IsActiveAndEnabled()) sky = nullptr;
    frame.hazeColor = sky ? glm::vec3(sky->horizonColor.r, sky->horizonColor.g, sky->horizonColor.b) : glm::vec3(0.0f);
    frame.hazeStart = sky ? sky->fogStart : 0.0f;
    frame.hazeEnd = sky ? sky->fogEnd : 0.0f;

    d.queue.Collect(system, frame);
    d.batches.Build(d.queue.Items(), d.queue.FirstTransparent());
    d.batches.Upload(d.queue.Items());
    d.meshes.SetLight(system, frame);
    d.shadow.Render(system.MainLight(), d.queue, d.batches, d.resources, frame);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, d.shadow.Mode() > 0 ? d.shadow.Texture() : d.resources.DummyShadow());
    glActiveTexture(GL_TEXTURE0);
    if (sky) d.sky.Render(*sky, d.header, frame);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // The camera's view matrix mirrors (see Camera.h): outward faces arrive clockwise.
    glFrontFace(GL_CW);
    d.meshes.Begin(frame, d.shadow, system.MainLight() ? system.MainLight()->shadowStrength : 0.0f);

    // Opaque meshes, their outlines, then transparent meshes, particles and world texts.
    const auto& items = d.queue.Items();
    const size_t firstTransparent = d.queue.FirstTransparent();
    for (const gl::DrawRun& run : d.batches.Runs())
        d.meshes.DrawBatch(items, d.batches, run, d.shadow.Mode(), d.resources, frame);
    d.outlines.Render(system, d.resources, frame);
    d.meshes.Resume();
    for (size_t i = firstTransparent; i < items.size(); ++i)
        d.meshes.Draw(items[i], d.shadow.Mode(), d.resources, frame);
    d.particles.Render(system, d.sprites, frame);
    d.lists.RenderWorld(system, d.sprites, d.resources, frame);
    d.sceneDrawn = true;
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    d.CheckErrors("scene");
}

void GlRenderer::RenderFrame(RenderSystem& system, Camera* camera) {
    DriverMemoryScope driverMemory;  // shader variants the driver makes at draw time
    Impl& d = *_impl;
    if (!d.ok) {
        d.frame.drawCalls = 0;
        return;
    }
    const gl::ScreenCover::Start start = d.lists.CollectScreen(system, d.frame);
    // Behind a cover that lasts (a curtain while the level loads), one frame draws the scene anyway:
    // the shaders are compiled then, unseen, rather than in the frame that first shows the scene
    // (about 40 ms under a software driver). The first frames stay without shaders.
    const bool warm = start.covered && !d.sceneDrawn && ++d.coveredFrames == WARM_BEHIND_COVER_FRAME;
    DrawScene(system, camera, start.covered && !warm);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, d.frame.width, d.frame.height);
    const bool dev = d.engine.Options().developmentMode || d.engine.Application().isEditor;
    if (dev && d.frame.haveCamera && !start.covered && d.SceneProgramsReady())
        d.gizmos.Render(d.engine, d.meshes, d.sprites, d.resources, d.frame);

    d.lists.RenderScreen(d.sprites, d.resources, d.frame, start);
    d.CheckErrors("2D passes");
    d.imgui.Render(system);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

bool GlRenderer::ReadPixels(int& width, int& height, std::vector<unsigned char>& rgba) {
    Impl& d = *_impl;
    width = d.frame.width;
    height = d.frame.height;
    rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    if (!d.ok || width <= 0 || height <= 0) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<unsigned char> raw(rgba.size());
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    // GL's first row is the bottom one.
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) std::memcpy(&rgba[y * row], &raw[(height - 1 - y) * row], row);
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    d.CheckErrors("read pixels");
    return true;
}

}  // namespace engine
