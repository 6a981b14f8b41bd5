/*
 * Swipe works out a start and an end point, jumps the rectangle to the start and lets a tween
 * carry it to the end. One of the two points is the rest position that Awake recorded, the other
 * lies beyond a screen edge, and swipeIn decides which is which. When a slide out completes, the
 * callback deactivates the object and puts the rectangle back at rest.
 */
#include "template/ui/TextSwipeController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"

namespace TamberTemplate::UI {

void TextSwipeController::Describe(engine::TypeBuilder<TextSwipeController>& t) {
    t.Field("swipeSpeed", &TextSwipeController::swipeSpeed);
    t.Field("offset", &TextSwipeController::offset);
    t.Field("swipeIn", &TextSwipeController::swipeIn);
    t.Field("swipdeDirection", &TextSwipeController::swipdeDirection);
    t.Method("Swipe", &TextSwipeController::Swipe);
    t.Method("ResetPosition", &TextSwipeController::ResetPosition);
}

void TextSwipeController::Awake() {
    _rectTransform = engine::ui::RectTransform::Of(*gameObject());
    if (const engine::ui::RectTransform* rect = _rectTransform.Get()) {
        const glm::vec2 p = rect->AnchoredPosition();
        _originalPosition = glm::vec3(p.x, p.y, 0.0f);
    }
}

// On a 1080 x 1920 screen with offset 10, w is 550 and h is 970. Moving Right, the rectangle
// enters from x = -550 and leaves to x = 550; moving Left swaps the two. The other axis keeps its
// rest value, so the motion is straight. The screen size is read on each call, so a resize counts
// from the next slide.
glm::vec2 TextSwipeController::OffScreenPosition(bool entering) const {
    const engine::Screen& screen = Engine().Screen();
    const float w = static_cast<float>(screen.width / 2) + offset;
    const float h = static_cast<float>(screen.height / 2) + offset;
    const glm::vec2 rest(_originalPosition.x, _originalPosition.y);
    // Entering comes from the side opposite to the motion; leaving goes over the side ahead.
    const float sign = entering ? -1.0f : 1.0f;
    switch (swipdeDirection) {
        case SwipeDirections::Left:
            return {-sign * w, rest.y};
        case SwipeDirections::Right:
            return {sign * w, rest.y};
        case SwipeDirections::Up:
            return {rest.x, sign * h};
        case SwipeDirections::Down:
            return {rest.x, -sign * h};
    }
    return rest;
}

glm::vec2 TextSwipeController::StartPosition() const {
    return swipeIn ? OffScreenPosition(true) : glm::vec2(_originalPosition.x, _originalPosition.y);
}

glm::vec2 TextSwipeController::EndPosition() const {
    return swipeIn ? glm::vec2(_originalPosition.x, _originalPosition.y) : OffScreenPosition(false);
}

void TextSwipeController::Swipe() {
    engine::ui::RectTransform* rect = _rectTransform.Get();
    if (!rect) {
        engine::Log::Error("TextSwipeController: " + gameObject()->Name() + " has no RectTransform to slide");
        return;
    }
    float duration = 0.0f;
    if (swipeSpeed > 0.0f) {
        duration = 1.0f / swipeSpeed;
    } else {
        engine::Log::Error("TextSwipeController: swipeSpeed of " + gameObject()->Name() +
                           " must be above 0 (a slide takes 1 / swipeSpeed seconds); the slide ends at once");
    }
    // The old tween has to stop before the rectangle is placed, or two slides would write the same
    // position.
    _slide.Kill();
    rect->SetAnchoredPosition(StartPosition());
    // The callback holds a reference instead of a bare this, since the component may be destroyed
    // before the slide ends. It reads swipeIn at completion, so a change made during the slide
    // decides what happens then.
    _slide = engine::UITweens::AnchorPos(rect, EndPosition(), duration)
                 .SetSnapping(false)
                 .OnComplete([self = engine::Ref<TextSwipeController>(this)] {
                     TextSwipeController* swipe = self.Get();
                     if (!swipe || swipe->swipeIn) return;
                     // Deactivating comes first so that the jump back to rest is not seen.
                     swipe->gameObject()->SetActive(false);
                     swipe->ResetPosition();
                 });
}

void TextSwipeController::ResetPosition() {
    if (engine::ui::RectTransform* rect = _rectTransform.Get())
        rect->SetAnchoredPosition({_originalPosition.x, _originalPosition.y});
}

NESTWORK_REGISTER(r.Enum<SwipeDirections>({{"Left", 0}, {"Right", 1}, {"Up", 2}, {"Down", 3}}));
NESTWORK_REGISTER(r.Component<TextSwipeController>());

}  // namespace TamberTemplate::UI
