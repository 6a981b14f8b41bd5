/*
 * Keeps ordered lists of raw component pointers and of drawing callbacks, which the drawing code
 * reads back through the accessors. None of the components are owned here, so each has to be
 * unregistered before it is destroyed. Registration and pass handling work with or without a
 * renderer; Overlay returns at once and RenderCameraToPixels reports false until AttachRenderer
 * has supplied one.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/render/GlRenderer.h"

namespace engine {
namespace {
template <class T>
void AddUnique(std::vector<T*>& list, T* item) {
    // A second registration of the same pointer is ignored, so the component keeps its first place
    // and one Unregister is enough.
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
template <class T>
void Remove(std::vector<T*>& list, T* item) {
    // Erasing keeps the survivors in order, which MainLight depends on: when the front light
    // leaves, the next oldest takes over. An unknown pointer changes nothing.
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}
}  // namespace

RenderSystem::RenderSystem(engine::Engine& engine) : engine_(engine) {}
// Defined here, where GlRenderer is a complete type, because the unique_ptr member has to delete
// it.
RenderSystem::~RenderSystem() = default;

void RenderSystem::Register(MeshRenderer* r) {
    AddUnique(renderers_, r);
}
void RenderSystem::Unregister(MeshRenderer* r) {
    Remove(renderers_, r);
}
void RenderSystem::Register(DirectionalLight* l) {
    AddUnique(lights_, l);
}
void RenderSystem::Unregister(DirectionalLight* l) {
    Remove(lights_, l);
}
void RenderSystem::Register(Outline* o) {
    AddUnique(outlines_, o);
}
void RenderSystem::Unregister(Outline* o) {
    Remove(outlines_, o);
}
void RenderSystem::Register(ParticleSystem* p) {
    AddUnique(particles_, p);
}
void RenderSystem::Unregister(ParticleSystem* p) {
    Remove(particles_, p);
}
void RenderSystem::Register(ui::WorldText* t) {
    AddUnique(worldTexts_, t);
}
void RenderSystem::Unregister(ui::WorldText* t) {
    Remove(worldTexts_, t);
}

int RenderSystem::AddPass(std::vector<Pass>& list, Pass pass) {
    // The id is saved before the pass is moved away. The three lists share one counter, so
    // RemovePass can search them all and match at most one pass.
    const int id = pass.id = nextPassId_++;
    // Stable by order: a new pass goes after those of the same order.
    auto it = std::upper_bound(list.begin(), list.end(), pass.order,
                               [](int order, const Pass& p) { return order < p.order; });
    // With orders 0, 0, 5 already in the list, a new pass of order 0 lands at index 2.
    list.insert(it, std::move(pass));
    return id;
}

int RenderSystem::AddWorldPass(int order, ListPass pass) {
    return AddPass(worldPasses_, {0, order, std::move(pass), {}, {}});
}
int RenderSystem::Add2DPass(int order, ListPass pass) {
    return AddPass(passes2D_, {0, order, std::move(pass), {}, {}});
}
int RenderSystem::AddImGuiPass(int order, std::function<void()> pass, std::function<bool()> wanted) {
    return AddPass(imguiPasses_, {0, order, {}, std::move(pass), std::move(wanted)});
}

void RenderSystem::RemovePass(int id) {
    for (auto* list : {&worldPasses_, &passes2D_, &imguiPasses_})
        std::erase_if(*list, [id](const Pass& p) { return p.id == id; });
}

void RenderSystem::AttachRenderer(std::unique_ptr<GlRenderer> renderer) {
    renderer_ = std::move(renderer);
}
std::unique_ptr<GlRenderer> RenderSystem::DetachRenderer() {
    // Moving out leaves renderer_ null, so IsWindowed turns false and Overlay draws nothing until
    // another attach.
    return std::move(renderer_);
}

void RenderSystem::Render() {
    // The scene is drawn with the overlay (RenderFrame), once the 2D passes have said whether
    // they leave any of it to see.
}

void RenderSystem::Overlay() {
    if (!renderer_) return;
    renderer_->RenderFrame(*this, Camera::Main());
}

bool RenderSystem::RenderCameraToPixels(Camera* camera, int& width, int& height,
                                        std::vector<unsigned char>& rgba) {
    // Outputs are reset first, so a call without a renderer leaves no stale size or pixels behind.
    rgba.clear();
    width = height = 0;
    if (!renderer_) return false;
    renderer_->RenderScene(*this, camera ? camera : Camera::Main());
    return renderer_->ReadPixels(width, height, rgba);
}

}  // namespace engine
