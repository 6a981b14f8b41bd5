/*
 * Puts a tick or a cross over each product at rest in the house phase, using a pool of UI images
 * that are handed from product to product. LateUpdate takes the active level's products from a
 * cache, releases the marks whose product is no longer among them, works out verdict and place for
 * the rest, and finally hides the marks left without a product. Product::Generation() ties the
 * caches together: LevelProducts stores it, and PlaceOver collects a mark's renderers again when
 * the mark's copy differs, so LevelProducts has to run first.
 */
#include "game/ui/VerdictMarks.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Selectable.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/Product.h"
#include "template/managers/LevelManager.h"

namespace Nestwork {

void VerdictMarks::Describe(engine::TypeBuilder<VerdictMarks>& t) {
    t.Field("markSize", &VerdictMarks::markSize);
    t.Field("lift", &VerdictMarks::lift);
}

int VerdictMarks::MarkOf(const Product* product) const {
    for (const Mark& m : _marks)
        if (m.product.Get() == product) return m.shown;
    return 0;
}

// The reference points into _marks, and a later call may grow that vector and invalidate it, so
// use it only until the next call.
VerdictMarks::Mark& VerdictMarks::MarkFor(Product* product) {
    for (Mark& m : _marks)
        if (m.product.Get() == product) return m;
    // A dead product's mark is taken over, else a new one is made.
    auto free = std::find_if(_marks.begin(), _marks.end(), [](const Mark& m) { return !m.product; });
    if (free == _marks.end()) {
        engine::ui::RectTransform* own = engine::ui::RectTransform::Ensure(*gameObject());
        engine::ui::RectTransform* rect = engine::ui::RectTransform::Create("Verdict", own);
        // Centre anchors, because PlaceOver answers with an offset from the middle of the canvas.
        rect->SetAnchors(glm::vec2(0.5f), glm::vec2(0.5f));
        auto* image = rect->gameObject()->AddComponent<engine::ui::Image>();
        image->raycastTarget = false;
        _marks.push_back({nullptr, rect, image, 0});
        free = _marks.end() - 1;
    }
    free->product = product;
    free->shown = 0;
    // Makes PlaceOver collect the new product's renderers; otherwise a mark taken over would keep
    // measuring those of its former product.
    free->renderersGeneration = ~0u;
    free->placed = false;
    return *free;
}

// The cache also holds inactive products, so one that is switched on later appears without a new
// walk of the level; the active ones are picked out afresh on each call.
std::vector<Product*> VerdictMarks::LevelProducts(LevelController& level) {
    if (_productsLevel.Get() != &level || _productsGeneration != Product::Generation()) {
        _productsLevel = &level;
        _productsGeneration = Product::Generation();
        _products.clear();
        for (Product* product : level.GetComponentsInChildren<Product>(true)) _products.push_back(product);
    }
    std::vector<Product*> products;
    products.reserve(_products.size());
    for (const engine::Ref<Product>& ref : _products)
        if (Product* product = ref.Get(); product && product->gameObject()->ActiveInHierarchy())
            products.push_back(product);
    return products;
}

glm::vec2 VerdictMarks::PlaceOver(Mark& m, Product& product, const engine::Camera& camera, glm::vec2 pixelMin,
                                  glm::vec2 pixelMax, glm::vec2 unitsPerPixel) {
    // Over the middle of the product's top.
    if (m.renderersGeneration != _productsGeneration) {
        m.renderers.clear();
        for (engine::MeshRenderer* r : product.GetComponentsInChildren<engine::MeshRenderer>(true))
            m.renderers.push_back(r);
        m.renderersGeneration = _productsGeneration;
    }
    // The box starts inside out, so the first bounds set both corners. If no enabled, active
    // renderer is found, lo.x stays above hi.x and the zero offset is returned.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const engine::Ref<engine::MeshRenderer>& ref : m.renderers) {
        engine::MeshRenderer* r = ref.Get();
        if (!r || !r->IsEnabled() || !r->gameObject()->ActiveInHierarchy()) continue;
        const engine::Bounds b = r->WorldBounds();
        lo = glm::min(lo, b.Min());
        hi = glm::max(hi, b.Max());
    }
    if (lo.x > hi.x) return glm::vec2(0.0f);
    const glm::vec3 top((lo.x + hi.x) * 0.5f, hi.y, (lo.z + hi.z) * 0.5f);
    const glm::vec3 s = camera.WorldToScreenPoint(top);
    if (s.z <= 0.0f) return glm::vec2(0.0f);
    return (glm::vec2(s) - (pixelMin + pixelMax) * 0.5f) * unitsPerPixel + glm::vec2(0.0f, lift);
}

void VerdictMarks::LateUpdate() {
    const GameManager* manager = GameManager::Instance();
    auto* levels = TamberTemplate::Managers::LevelManager::Instance();
    LevelController* level = levels ? levels->ActiveLevelController<LevelController>() : nullptr;
    const bool house = manager && manager->State() == GameState::House && level;
    std::vector<Product*> products;
    if (house) products = LevelProducts(*level);
    // Releasing comes before the loop over products so that MarkFor can reuse these marks in the
    // same frame. Outside the house phase the list is empty, which releases every mark.
    for (Mark& m : _marks)
        if (m.product && std::find(products.begin(), products.end(), m.product.Get()) == products.end())
            m.product = nullptr;

    engine::Camera* camera = engine::Camera::Main();
    engine::ui::RectTransform* own = engine::ui::RectTransform::Of(*gameObject());
    glm::vec2 pixelMin(0.0f), pixelMax(0.0f), unitsPerPixel(0.0f);
    const glm::mat4 viewProjection = camera ? camera->ProjectionMatrix() * camera->ViewMatrix() : glm::mat4(1.0f);
    if (own) {
        const auto corners = own->GetWorldCorners();
        pixelMin = corners[0];
        pixelMax = corners[2];
        const glm::vec2 pixels = pixelMax - pixelMin;
        // Stays zero for a canvas without area, which avoids a division by zero and makes the loop
        // below skip the placing.
        if (pixels.x > 0.0f && pixels.y > 0.0f) unitsPerPixel = own->Size() / pixels;
    }
    for (Product* product : products) {
        Mark& m = MarkFor(product);
        const auto* selectable = product->GetComponent<engine::Selectable>();
        // All four conditions must hold: grounded, not sliding back, no tween on its transform and
        // not selected. If one fails, shown becomes 0 and the mark is hidden.
        const bool resting = product->IsGrounded() && !product->IsSlidingBack() &&
                             !engine::Tweens::IsTweening(product->transform()) &&
                             !(selectable && selectable->IsSelected());
        const int shown = resting ? (product->IsInCorrectRoom() ? 1 : -1) : 0;
        glm::vec2 at(0.0f);
        if (shown != 0 && camera && unitsPerPixel.x > 0.0f) {
            // The place is worked out again only when the product, the view or the canvas moved.
            const engine::Transform* t = product->transform();
            const MarkView seen{t->Position(), t->Rotation(), t->LocalScale(), viewProjection, pixelMin, pixelMax};
            // The generation is compared too, since the renderers may have changed although pose,
            // view and canvas have not; PlaceOver then brings the mark's copy up to date.
            if (!m.placed || !(m.seen == seen) || m.renderersGeneration != _productsGeneration) {
                m.at = PlaceOver(m, *product, *camera, pixelMin, pixelMax, unitsPerPixel);
                m.seen = seen;
                m.placed = true;
            }
            at = m.at;
        } else {
            m.placed = false;  // lifted, landing or sliding: placed afresh when it rests again
        }
        engine::ui::RectTransform* rect = m.rect.Get();
        engine::ui::Image* image = m.image.Get();
        if (!rect || !image) continue;
        if (shown != m.shown) {
            image->spriteName = shown > 0 ? "ui/tick" : "ui/cross";
            image->color = shown > 0 ? engine::Color{0.30f, 0.85f, 0.39f, 1.0f} : engine::Color{0.95f, 0.25f, 0.2f, 1.0f};
            rect->gameObject()->SetActive(shown != 0);
            m.shown = shown;
        }
        // Set only when changed: each set re-lays the mark's part of the canvas.
        if (shown != 0) {
            if (rect->SizeDelta() != glm::vec2(markSize)) rect->SetSizeDelta(glm::vec2(markSize));
            if (rect->AnchoredPosition() != at) rect->SetAnchoredPosition(at);
        }
    }
    // Reaches the marks the loop above could not: those released this frame and not taken over by
    // another product.
    for (Mark& m : _marks)
        if (!m.product && m.rect && m.shown != 0) {
            m.rect->gameObject()->SetActive(false);
            m.shown = 0;
        }
}

NESTWORK_REGISTER(r.Component<VerdictMarks>());

}  // namespace Nestwork
