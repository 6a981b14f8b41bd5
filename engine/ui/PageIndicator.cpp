/*
 * Shows the page position of a scroll snap as a row of dots and hides the previous and next
 * buttons at the ends. Refresh polls the snap on enabling and in LateUpdate, rebuilds the dots
 * when their number is wrong or one has been destroyed, then updates colours and buttons. Without
 * a snap it counts zero pages, so dots and buttons go away.
 */
#include "engine/ui/PageIndicator.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/HorizontalScrollSnap.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void PageIndicator::OnEnable() {
    Refresh();
}

void PageIndicator::LateUpdate() {
    Refresh();
}

void PageIndicator::BuildDots(int count) {
    for (const Ref<Image>& dot : _dots)
        if (Image* image = dot.Get()) {
            image->gameObject()->SetActive(false);  // gone from this frame's drawing already
            engine::Destroy(image->gameObject());
        }
    _dots.clear();
    if (count < 2) return;
    const float step = dotSize + dotSpacing;
    // Centres the row on the parent: 3 dots with a step of 30 sit at -30, 0 and 30.
    const float first = -0.5f * step * static_cast<float>(count - 1);
    for (int i = 0; i < count; ++i) {
        RectTransform* rect = RectTransform::Create("Dot " + std::to_string(i), gameObject());
        rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect->SetSizeDelta({dotSize, dotSize});
        rect->SetAnchoredPosition({first + step * static_cast<float>(i), 0.0f});
        Image* image = rect->gameObject()->AddComponent<Image>();
        image->spriteName = dotSprite;
        // Keeps the dots from catching fingers meant for what lies beneath.
        image->raycastTarget = false;
        _dots.emplace_back(image);
    }
}

void PageIndicator::Refresh() {
    HorizontalScrollSnap* snap = scrollSnap.Get();
    const int count = snap ? snap->PageCount() : 0;
    const int current = snap ? snap->CurrentPage() : 0;
    bool dotsLost = false;
    for (const Ref<Image>& dot : _dots) dotsLost = dotsLost || !dot;
    // Must match the early return in BuildDots; otherwise a single page would look like a missing
    // dot and trigger a rebuild on each refresh.
    const int wanted = count < 2 ? 0 : count;
    if (static_cast<int>(_dots.size()) != wanted || dotsLost) BuildDots(count);
    for (size_t i = 0; i < _dots.size(); ++i)
        if (Image* image = _dots[i].Get()) image->color = static_cast<int>(i) == current ? currentColor : otherColor;
    if (GameObject* previous = previousButton.Get()) {
        const bool shown = count > 1 && current > 0;
        // SetActive is called on a change, not on each refresh.
        if (previous->ActiveSelf() != shown) previous->SetActive(shown);
    }
    if (GameObject* next = nextButton.Get()) {
        // With 3 pages, next shows on pages 0 and 1 and hides on 2.
        const bool shown = count > 1 && current < count - 1;
        if (next->ActiveSelf() != shown) next->SetActive(shown);
    }
}

void PageIndicator::Describe(TypeBuilder<PageIndicator>& t) {
    t.Field("scrollSnap", &PageIndicator::scrollSnap);
    t.Field("previousButton", &PageIndicator::previousButton);
    t.Field("nextButton", &PageIndicator::nextButton);
    t.Field("dotSprite", &PageIndicator::dotSprite);
    t.Field("dotSize", &PageIndicator::dotSize);
    t.Field("dotSpacing", &PageIndicator::dotSpacing);
    t.Field("currentColor", &PageIndicator::currentColor);
    t.Field("otherColor", &PageIndicator::otherColor);
    t.Method("Refresh", &PageIndicator::Refresh);
}

}  // namespace engine::ui
