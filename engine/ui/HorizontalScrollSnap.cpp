/*
 * Scrolls a row of pages by moving the content rect, and settles it on one page. _current names
 * the page to rest on, while the content's x is where the row is now. GoToScreen picks the page
 * and either jumps or sets _moving, after which Update eases the row there. A drag runs BeginDrag,
 * Drag and EndDrag, which hands the chosen page to GoToScreen. _moving and _dragging also tell
 * LayoutPages to leave the row's x alone.
 */
#include "engine/ui/HorizontalScrollSnap.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void HorizontalScrollSnap::Awake() {
    engine::ui::RectTransform* self = RectTransform::Ensure(*gameObject());
    if (!self->_parts.snap) self->_parts.snap = this;
    // The row must exist before LayoutPages, which does nothing without it.
    if (!content) {
        engine::ui::RectTransform* row = RectTransform::Create("Content", gameObject());
        content = row;
    }
    LayoutPages();
}

void HorizontalScrollSnap::OnDestroy() {
    if (engine::ui::RectTransform* self = RectTransform::Of(*gameObject()); self && self->_parts.snap == this)
        self->_parts.snap = nullptr;
}

void HorizontalScrollSnap::Start() {
    if (PageCount() > 0) GoToScreen(startingScreen, true);
}

int HorizontalScrollSnap::PageCount() const {
    engine::ui::RectTransform* row = content.Get();
    return row ? row->transform()->ChildCount() : 0;
}

float HorizontalScrollSnap::PageWidth() const {
    const auto* self = RectTransform::Of(*gameObject());
    return self ? self->Size().x : 0.0f;
}

float HorizontalScrollSnap::ContentX() const {
    engine::ui::RectTransform* row = content.Get();
    return row ? row->AnchoredPosition().x : 0.0f;
}

void HorizontalScrollSnap::SetContentX(float x) {
    if (engine::ui::RectTransform* row = content.Get()) row->SetAnchoredPosition({x, 0.0f});
}

// The new page is stored before the event, so listeners reading CurrentPage see it. Setting the
// same page raises nothing.
void HorizontalScrollSnap::SetCurrent(int page) {
    if (page == _current) return;
    _current = page;
    onPageChanged.Invoke(_current);
}

void HorizontalScrollSnap::AddChild(GameObject* page) {
    engine::ui::RectTransform* row = content.Get();
    if (!page || !row) {
        Log::Error(
            fmt::format("HorizontalScrollSnap on '{}': AddChild needs a page object and a content rect",
                        gameObject()->Name()));
        return;
    }
    page->transform()->SetParent(row->transform(), false);
    page->transform()->SetAsLastSibling();
    // LayoutPages skips children without a RectTransform, so the page must have one first.
    RectTransform::Ensure(*page);
    LayoutPages();
    if (!_moving && !_dragging) SetContentX(-static_cast<float>(_current) * PageWidth());
}

bool HorizontalScrollSnap::RemoveChild(int index, GameObject*& removed) {
    removed = nullptr;
    const int count = PageCount();
    if (index < 0 || index >= count) {
        Log::Error(fmt::format("HorizontalScrollSnap on '{}': no page {} to remove (it has {})",
                               gameObject()->Name(), index, count));
        return false;
    }
    // A valid index means PageCount was above zero, so content is set here.
    Transform* page = content->transform()->GetChild(index);
    removed = page->gameObject();
    page->SetParent(nullptr, true);
    // Of 5 pages with 3 current, removing page 1 makes 2 current. With 4 current, removing page 4
    // makes 3 current. Removing the sole page leaves 0.
    const int left = count - 1;
    // Keep showing the same page when one before it goes; past the end, show the last.
    if (index < _current)
        SetCurrent(_current - 1);
    else if (_current >= left)
        SetCurrent(std::max(0, left - 1));
    LayoutPages();
    if (!_dragging) GoToScreen(_current, true);
    return true;
}

void HorizontalScrollSnap::RemoveAllChildren(std::vector<GameObject*>& removed) {
    removed.clear();
    engine::ui::RectTransform* row = content.Get();
    if (!row) return;
    // Detaching page 0 moves the others down, so taking index 0 repeatedly yields them in order.
    while (row->transform()->ChildCount() > 0) {
        Transform* page = row->transform()->GetChild(0);
        removed.push_back(page->gameObject());
        page->SetParent(nullptr, true);
    }
    _dragging = _moving = false;
    SetCurrent(0);
    SetContentX(0.0f);
}

// Clearing _dragging cancels a drag in progress: later Drag and EndDrag calls return at once. A
// jump raises no onSelectionChangeEnd; a motion raises it from Update, even if the row is already
// in place.
void HorizontalScrollSnap::GoToScreen(int page, bool immediate) {
    const int count = PageCount();
    page = count == 0 ? 0 : std::clamp(page, 0, count - 1);
    _dragging = false;
    SetCurrent(page);
    if (immediate) {
        SetContentX(-static_cast<float>(page) * PageWidth());
        _moving = false;
    } else {
        _moving = true;
    }
}

void HorizontalScrollSnap::Update() {
    if (!_moving || _dragging) return;
    const float target = -static_cast<float>(_current) * PageWidth();
    const float x = ContentX();
    const float dt = Engine().Time().unscaledDeltaTime;
    // At speed 7.5 and a 0.02 s frame the row covers 15% of the way: from 0 towards -400 it
    // reaches -60. The clamp to 1 keeps a long frame from overshooting.
    float next = x + (target - x) * std::clamp(transitionSpeed * dt, 0.0f, 1.0f);
    // Easing alone keeps leaving a remainder; assigning the target makes the equality test below
    // hold.
    if (std::abs(target - next) < 0.5f) next = target;
    SetContentX(next);
    if (next == target) {
        // Cleared before the event, so a listener may start a new motion with GoToScreen.
        _moving = false;
        onSelectionChangeEnd.Invoke(_current);
    }
}

float HorizontalScrollSnap::LocalX(glm::vec2 screenPixels) const {
    // Measured in the viewport's space, which stays put while the content moves under the finger.
    return transform()->InverseTransformPoint(glm::vec3(screenPixels, 0.0f)).x;
}

void HorizontalScrollSnap::BeginDrag(glm::vec2 screenPixels) {
    _dragging = true;
    _moving = false;
    _dragStartPage = _current;
    _dragStartX = ContentX();
    _dragStartPointer = LocalX(screenPixels);
    _dragDelta = 0.0f;
}

void HorizontalScrollSnap::Drag(glm::vec2 screenPixels) {
    if (!_dragging) return;
    _dragDelta = LocalX(screenPixels) - _dragStartPointer;
    const float width = PageWidth();
    // Three pages of 400 let x run from -800 to 0. _dragDelta itself stays unclamped.
    const float lowest = -static_cast<float>(std::max(0, PageCount() - 1)) * width;
    SetContentX(std::clamp(_dragStartX + _dragDelta, lowest, 0.0f));
}

void HorizontalScrollSnap::EndDrag(glm::vec2 screenPixels) {
    if (!_dragging) return;
    Drag(screenPixels);
    _dragging = false;
    const int count = PageCount();
    if (count == 0) return;
    const float width = PageWidth();
    // With width 400 and x at -250, 0.625 rounds to page 1. A zero width keeps the current page
    // instead of dividing by it.
    int page = width > 0.0f ? static_cast<int>(std::lround(-ContentX() / width)) : _current;
    page = std::clamp(page, 0, count - 1);
    // A drag of -60 from page 0 still rounds to page 0, but it passes the default threshold of 50
    // and so moves on to page 1.
    if (page == _dragStartPage && std::abs(_dragDelta) >= swipeThreshold)
        page = std::clamp(_dragStartPage + (_dragDelta < 0.0f ? 1 : -1), 0, count - 1);
    GoToScreen(page);
}

void HorizontalScrollSnap::LayoutPages(bool sync) {
    engine::ui::RectTransform* row = content.Get();
    if (!row) return;
    const float width = PageWidth();
    const int count = PageCount();
    Transform* rowTransform = row->transform();
    for (int i = 0; i < count; ++i) {
        GameObject* page = rowTransform->GetChild(i)->gameObject();
        auto* rect = RectTransform::Of(*page);
        // A skipped child still uses up its index, leaving a gap that agrees with PageCount.
        if (!rect) continue;
        // With the pivot on the left edge, anchored x is the page's left side: page 2 at width 400
        // starts at 800.
        rect->_pivot = {0.0f, 0.5f};
        rect->SetLayoutValues({0.0f, 0.0f}, {0.0f, 1.0f}, {static_cast<float>(i) * width, 0.0f},
                              {width, 0.0f});
    }
    row->_pivot = {0.0f, 0.5f};
    // At rest x is recomputed from the page, so a resized viewport still shows it whole.
    const float x = (_moving || _dragging) ? ContentX() : -static_cast<float>(_current) * width;
    row->SetLayoutValues({0.0f, 0.0f}, {0.0f, 1.0f}, {x, 0.0f}, {static_cast<float>(count) * width, 0.0f});
    if (sync) row->SyncTree();
}

void HorizontalScrollSnap::Describe(TypeBuilder<HorizontalScrollSnap>& t) {
    t.Field("startingScreen", &HorizontalScrollSnap::startingScreen);
    t.Field("transitionSpeed", &HorizontalScrollSnap::transitionSpeed);
    t.Field("swipeThreshold", &HorizontalScrollSnap::swipeThreshold);
    t.Field("content", &HorizontalScrollSnap::content);
    t.Field("onPageChanged", &HorizontalScrollSnap::onPageChanged);
    t.Field("onSelectionChangeEnd", &HorizontalScrollSnap::onSelectionChangeEnd);
    t.Method("NextScreen", &HorizontalScrollSnap::NextScreen);
    t.Method("PreviousScreen", &HorizontalScrollSnap::PreviousScreen);
}

}  // namespace engine::ui
