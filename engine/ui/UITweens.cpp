/*
 * Builds tweens from a getter and a setter over one property of a UI object. Each factory rejects
 * a null target, then tags the tween with SetTarget, which ties it to Tweens::Kill and to the
 * target's lifetime. The lambdas hold raw pointers, so that tie must stay.
 */
#include "engine/ui/UITweens.h"
#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
// Returns true when the caller must stop; the factories then return an empty Tween.
bool Missing(const void* target, const char* what) {
    if (target) return false;
    Log::Error(fmt::format("UITweens::{}: the target is none; pass a live component", what));
    return true;
}
}  // namespace

Tween UITweens::Color(ui::Graphic* graphic, const engine::Color& to, float duration) {
    if (Missing(graphic, "Color")) return {};
    return Tweens::Color([graphic] { return graphic->color; },
                         [graphic](const engine::Color& c) { graphic->color = c; }, to, duration)
        .SetTarget(graphic);
}

Tween UITweens::Fade(ui::Graphic* graphic, float to, float duration) {
    if (Missing(graphic, "Fade")) return {};
    return Tweens::Float([graphic] { return graphic->color.a; }, [graphic](float a) { graphic->color.a = a; },
                         to, duration)
        .SetTarget(graphic);
}

Tween UITweens::Fade(ui::CanvasGroup* group, float to, float duration) {
    if (Missing(group, "Fade")) return {};
    return Tweens::Float([group] { return group->alpha; }, [group](float a) { group->alpha = a; }, to,
                         duration)
        .SetTarget(group);
}

// Writes through the setter and not a field, because a change of rect values has to mark the
// layout out of date.
Tween UITweens::AnchorPos(ui::RectTransform* rect, glm::vec2 to, float duration) {
    if (Missing(rect, "AnchorPos")) return {};
    return Tweens::Vector([rect] { return rect->AnchoredPosition(); },
                          [rect](const glm::vec2& p) { rect->SetAnchoredPosition(p); }, to, duration)
        .SetTarget(rect);
}

Tween UITweens::AnchorPosX(ui::RectTransform* rect, float to, float duration) {
    if (Missing(rect, "AnchorPosX")) return {};
    return Tweens::Float([rect] { return rect->AnchoredPosition().x; },
                         [rect](float x) {
                             // Reads y afresh at each step, so an X and a Y tween can run
                             // together: with x at 40 and y at 15 the rect is at (40, 15), and
                             // neither undoes the other.
                             rect->SetAnchoredPosition({x, rect->AnchoredPosition().y});
                         },
                         to, duration)
        .SetTarget(rect);
}

Tween UITweens::AnchorPosY(ui::RectTransform* rect, float to, float duration) {
    if (Missing(rect, "AnchorPosY")) return {};
    return Tweens::Float([rect] { return rect->AnchoredPosition().y; },
                         [rect](float y) {
                             rect->SetAnchoredPosition({rect->AnchoredPosition().x, y});
                         },
                         to, duration)
        .SetTarget(rect);
}

Tween UITweens::SizeDelta(ui::RectTransform* rect, glm::vec2 to, float duration) {
    if (Missing(rect, "SizeDelta")) return {};
    return Tweens::Vector([rect] { return rect->SizeDelta(); },
                          [rect](const glm::vec2& s) { rect->SetSizeDelta(s); }, to, duration)
        .SetTarget(rect);
}

int UITweens::Kill(ui::RectTransform* rect, bool complete) {
    // Null is accepted quietly here, unlike in the factories.
    if (!rect) return 0;
    // Tweens are found by target, and the rect and the Transform are different targets. Two tweens
    // on the rect and one on the Transform return 3.
    return Tweens::Kill(rect, complete) + Tweens::Kill(rect->transform(), complete);
}

}  // namespace engine
