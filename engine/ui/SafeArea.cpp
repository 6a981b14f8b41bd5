/*
 * Maps anchors given as shares of the whole screen to the same shares of its safe area. Apply
 * starts from the stored authored anchors, not the rect's current ones, so repeated calls do not
 * shrink the rect further.
 */
#include "engine/ui/SafeArea.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void SafeArea::Awake() {
    RectTransform* rect = RectTransform::Ensure(*gameObject());
    _anchorMin = rect->AnchorMin();
    _anchorMax = rect->AnchorMax();
}

void SafeArea::SetAuthoredAnchors(glm::vec2 min, glm::vec2 max) {
    _anchorMin = min;
    _anchorMax = max;
    Apply();
}

void SafeArea::Apply() {
    RectTransform* rect = RectTransform::Ensure(*gameObject());
    const engine::Screen& s = Engine().Screen();
    // Without a screen size the divisions below would be by zero, so the anchors stay as they are.
    if (s.width <= 0 || s.height <= 0) return;
    const glm::vec2 screen(static_cast<float>(s.width), static_cast<float>(s.height));
    const glm::vec2 safeMin = glm::vec2(s.SafeX(), s.SafeY()) / screen;
    const glm::vec2 safeSize = glm::vec2(s.SafeWidth(), s.SafeHeight()) / screen;
    // On a screen 1000 wide with a safe area from 100 to 900, authored anchors 0 and 1 become 0.1
    // and 0.9.
    const glm::vec2 min = safeMin + _anchorMin * safeSize, max = safeMin + _anchorMax * safeSize;
    // Only on a change: a write marks the layout out of date.
    if (rect->AnchorMin() != min || rect->AnchorMax() != max) rect->SetAnchors(min, max);
}

void SafeArea::OnEnable() {
    Apply();
}

void SafeArea::LateUpdate() {
    Apply();
}

void SafeArea::Describe(TypeBuilder<SafeArea>&) {}

}  // namespace engine::ui
