/*
 * Keeps ordered lists of non-owning component pointers and of drawing passes, and hands the whole
 * system to the attached GlRenderer once per frame. Components enter and leave their list through
 * Register and Unregister, while passes go through AddPass, which gives them an id and a place by
 * order. Without a renderer the lists are still maintained but nothing is drawn.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/render/GlRenderer.h"

namespace engine {
namespace {
// Registering twice is harmless: the linear search keeps one entry, at its first position.
template <class T>
void AddUnique(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
// Keeps the order of the rest, which MainLight relies on: with lights A, B, C, removing A makes B
// the main light. An absent item changes nothing.
template <class T>
void Remove(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}
}  // namespace

RenderSystem::RenderSystem(engine::Engine& engine) : _engine(engine) {}
// Defined here because destroying the unique_ptr needs the complete GlRenderer, which the header
// only declares.
RenderSystem::~RenderSystem() = default;

void RenderSystem::Register(MeshRenderer* r) {
    AddUnique(_renderers, r);
}
void RenderSystem::Unregister(MeshRenderer* r) {
    Remove(_renderers, r);
}
void RenderSystem::Register(DirectionalLight* l) {
    AddUnique(_lights, l);
}
void RenderSystem::Unregister(DirectionalLight* l) {
    Remove(_lights, l);
}
void RenderSystem::Register(Outline* o) {
    AddUnique(_outlines, o);
}
void RenderSystem::Unregister(Outline* o) {
    Remove(_outlines, o);
}
void RenderSystem::Register(ParticleSystem* p) {
    AddUnique(_particles, p);
}
void RenderSystem::Unregister(ParticleSystem* p) {
    Remove(_particles, p);
}
void RenderSystem::Register(ui::WorldText* t) {
    AddUnique(_worldTexts, t);
}
void RenderSystem::Unregister(ui::WorldText* t) {
    Remove(_worldTexts, t);
}

int RenderSystem::AddPass(std::vector<Pass>& list, Pass pass) {
    // Replaces the placeholder id 0 set by the callers; the id is saved first because pass is
    // moved from below.
    const int id = pass.id = _nextPassId++;
    // Stable by order: a new pass goes after those of the same order.
    auto it = std::upper_bound(list.begin(), list.end(), pass.order,
                               [](int order, const Pass& p) { return order < p.order; });
    list.insert(it, std::move(pass));
    return id;
}

int RenderSystem::AddWorldPass(int order, ListPass pass, bool overMeshes) {
    return AddPass(_worldPasses, {0, order, std::move(pass), {}, {}, overMeshes});
}
int RenderSystem::Add2DPass(int order, ListPass pass) {
    return AddPass(_passes2D, {0, order, std::move(pass), {}, {}});
}
int RenderSystem::AddImGuiPass(int order, std::function<void()> pass, std::function<bool()> wanted) {
    return AddPass(_imguiPasses, {0, order, {}, std::move(pass), std::move(wanted)});
}

void RenderSystem::RemovePass(int id) {
    // One counter numbers all three lists, so an id matches at most one pass; an unknown id
    // removes nothing.
    for (auto* list : {&_worldPasses, &_passes2D, &_imguiPasses})
        std::erase_if(*list, [id](const Pass& p) { return p.id == id; });
}

void RenderSystem::AttachRenderer(std::unique_ptr<GlRenderer> renderer) {
    _renderer = std::move(renderer);
}
std::unique_ptr<GlRenderer> RenderSystem::DetachRenderer() {
    // The move leaves _renderer null, so IsWindowed() turns false and Overlay does nothing from
    // then on.
    return std::move(_renderer);
}

void RenderSystem::Render() {
    // The scene is drawn with the overlay (RenderFrame), once the 2D passes have said whether
    // they leave any of it to see.
}

void RenderSystem::Overlay() {
    if (!_renderer) return;
    _renderer->RenderFrame(*this, Camera::Main());
}

bool RenderSystem::RenderCameraToPixels(Camera* camera, int& width, int& height,
                                        std::vector<unsigned char>& rgba) {
    // Cleared before the renderer check, so a headless call never leaves stale pixels or sizes.
    rgba.clear();
    width = height = 0;
    if (!_renderer) return false;
    _renderer->RenderScene(*this, camera ? camera : Camera::Main());
    return _renderer->ReadPixels(width, height, rgba);
}

}  // namespace engine
