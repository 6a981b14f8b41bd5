#include "engine/render/GlRenderer.h"

namespace engine {
struct GlRenderer::Impl {
    int width = 0, height = 0;
};
GlRenderer::GlRenderer(Engine&, int width, int height) : impl_(std::make_unique<Impl>()) { Resize(width, height); }
GlRenderer::~GlRenderer() = default;
void GlRenderer::Resize(int width, int height) {
    impl_->width = width;
    impl_->height = height;
}
int GlRenderer::Width() const { return impl_->width; }
int GlRenderer::Height() const { return impl_->height; }
void GlRenderer::RenderScene(RenderSystem&, Camera*) {}
void GlRenderer::RenderOverlay(RenderSystem&) {}
bool GlRenderer::ReadPixels(int&, int&, std::vector<unsigned char>&) { return false; }
}  // namespace engine
