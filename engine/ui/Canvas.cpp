/*
 * Gives a canvas its scale factor and size, and lays a root canvas's rect over the whole screen.
 * The factor comes from the topmost canvas above, through the scaler linked to it, so nested
 * canvases share their root's. DriveRect turns screen size and factor into rect and Transform
 * values. The walks up the parents are repeated at each call, so reparenting needs no notice here.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {
namespace {
// Absolute tolerance per axis, for world positions that carry rounding from the parents'
// transforms.
bool Near(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = glm::abs(a - b);
    return d.x < 1e-4f && d.y < 1e-4f && d.z < 1e-4f;
}
}  // namespace

void Canvas::Awake() {
    engine::ui::RectTransform* rect = RectTransform::Ensure(*gameObject());
    _rect = rect;
    rect->_parts.canvas = this;
    // Covers a scaler that woke before this canvas existed; one that has not woken yet links
    // itself in its own Awake. It must precede DriveRect, which reads the factor through _scaler.
    if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->HasAwoken()) _scaler = scaler;
    if (IsRootCanvas()) DriveRect(*rect);
}

void Canvas::OnDestroy() {
    // Clears the link only while it still names this canvas, so another canvas's link survives.
    if (engine::ui::RectTransform* rect = _rect.Get(); rect && rect->_parts.canvas == this)
        rect->_parts.canvas = nullptr;
}

void Canvas::OnEnable() {
    Engine().GetSystem<UISystem>().RegisterCanvas(*this);
}

void Canvas::OnDisable() {
    Engine().GetSystem<UISystem>().UnregisterCanvas(*this);
}

engine::ui::RectTransform* Canvas::RectTransform() const {
    engine::ui::RectTransform* rect = _rect.Get();
    // The lookup serves calls made before Awake has filled _rect.
    return rect ? rect : RectTransform::Of(*gameObject());
}

bool Canvas::IsRootCanvas() const {
    for (const GameObject* go = gameObject()->Parent(); go; go = go->Parent())
        if (go->GetComponent<engine::ui::Canvas>()) return false;
    return true;
}

const engine::ui::Canvas* Canvas::Root() const {
    // Overwritten at each canvas met on the way up, so the topmost one wins, or this one when
    // there is none.
    const engine::ui::Canvas* found = this;
    for (const GameObject* go = gameObject()->Parent(); go; go = go->Parent())
        if (const auto* c = go->GetComponent<engine::ui::Canvas>()) found = c;
    return found;
}

glm::vec2 Canvas::ScreenSize() const {
    const engine::Screen& s = Engine().Screen();
    // At least one pixel per axis, so a screen reported as 0 x 0 still gives usable sizes and
    // ratios.
    return {static_cast<float>(std::max(1, s.width)), static_cast<float>(std::max(1, s.height))};
}

float Canvas::ScaleFactor() const {
    const engine::ui::Canvas* root = Root();
    if (const CanvasScaler* scaler = root->_scaler; scaler && scaler->IsEnabled()) {
        // Only the factor is measured on the safe area; Size still divides the whole screen. With
        // Expand, a 1080 x 1920 reference and a safe area of 1080 x 1728 on a 1080 x 1920 screen,
        // the factor is 0.9 and the canvas is 1200 x 2133 units.
        if (scaler->scaleToSafeArea) {
            const engine::Screen& s = Engine().Screen();
            return scaler->ComputeScaleFactor(glm::max(glm::vec2(s.SafeWidth(), s.SafeHeight()), glm::vec2(1.0f)));
        }
        return scaler->ComputeScaleFactor(root->ScreenSize());
    }
    return 1.0f;
}

glm::vec2 Canvas::Size() const {
    if (!IsRootCanvas()) {
        const engine::ui::RectTransform* rect = RectTransform();
        return rect ? rect->Size() : glm::vec2(0.0f);
    }
    return ScreenSize() / ScaleFactor();
}

glm::vec2 Canvas::ScreenToCanvas(glm::vec2 screenPixels) const {
    return screenPixels / ScaleFactor();
}

glm::vec2 Canvas::CanvasToScreen(glm::vec2 canvasUnits) const {
    return canvasUnits * ScaleFactor();
}

void engine::ui::Canvas::DriveRect(engine::ui::RectTransform& rect) const {
    const glm::vec2 screen = ScreenSize();
    const float scale = ScaleFactor();
    // With both anchors on one point, sizeDelta is the full size. A 540 x 960 screen at factor 0.5
    // gives 1080 x 1920 units, centred at pixel (270, 480).
    rect._anchorMin = rect._anchorMax = glm::vec2(0.0f);
    rect._pivot = glm::vec2(0.5f);
    rect._sizeDelta = screen / scale;
    Transform* t = rect.transform();
    const glm::vec3 centre(screen * 0.5f, 0.0f);
    // Usually a root of the scene, where local is world and no matrix is needed.
    if (!t->Parent()) {
        // The setters run only on a difference, as this is repeated at every read. An exact test
        // works here because the same value was stored.
        if (t->LocalPosition() != centre) t->SetLocalPosition(centre);
    } else if (!Near(t->Position(), centre)) {
        t->SetPosition(centre);
    }
    if (t->LocalScale() != glm::vec3(scale)) t->SetLocalScale(glm::vec3(scale));
    if (t->LocalRotation() != glm::quat(1.0f, 0.0f, 0.0f, 0.0f))
        t->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // Read back after the setters: under a parent, the local position differs from the centre in
    // pixels.
    rect._anchoredPosition = glm::vec2(t->LocalPosition());
    rect._syncedLocal = t->LocalPosition();
    rect._syncedParent = t->Parent();
    rect._synced = true;
}

void Canvas::Describe(TypeBuilder<engine::ui::Canvas>& t) {
    t.Field("renderMode", &Canvas::renderMode);
    t.Field("sortingOrder", &Canvas::sortingOrder);
}

}  // namespace engine::ui
