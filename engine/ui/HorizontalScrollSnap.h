#pragma once
// HorizontalScrollSnap: a viewport that shows one page of a horizontal row of pages at a time;
// a finger drag scrolls the row and on release it snaps to a page.
//
// Structure: the control's object is the viewport (give it a Mask to clip, and a raycast-target
// graphic, even a transparent Image, so that drags on empty parts reach it). `content` is a child
// rect holding the pages (made at creation, named "Content", when none is set). Pages are the
// children of `content`, in sibling order: each is laid out (by the UI system, every late
// phase) as tall as the viewport and as wide as it, page i at x = i x viewport width; content's
// anchored x is -page x width when at rest.
//
// Swipes: a drag that starts on a graphic inside the control (see Button for the press rule)
// moves the row with the finger (clamped to the first and last page). On release the row snaps
// to the page nearest its position; when that is still the page the drag started from and the
// finger travelled at least swipeThreshold canvas units, it goes one page on in the direction
// of the swipe instead (finger to the left: next page). The snap moves the row by
// transitionSpeed x (real frame time) of the remaining distance each frame, and lands exactly
// once within half a unit.
// onPageChanged is raised with the new page whenever CurrentPage changes (by a swipe, GoToScreen,
// or removing pages); onSelectionChangeEnd when a snap motion has arrived.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/events/BindableEvent.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace engine::ui {

class RectTransform;

class HorizontalScrollSnap : public Component {
public:
    static void Describe(TypeBuilder<HorizontalScrollSnap>& t);
    std::string TypeName() const override { return "HorizontalScrollSnap"; }

    int startingScreen = 0;                   // editor; page shown at start
    float transitionSpeed = 7.5f;             // editor; fraction of the remaining distance per second
    float swipeThreshold = 50.0f;             // editor; canvas units a drag must cover to change page
    Ref<engine::ui::RectTransform> content;   // editor; the row of pages
    BindableEvent<int> onPageChanged;         // page index
    BindableEvent<int> onSelectionChangeEnd;  // page index

    // Appends a page (its object becomes the last child of content, keeping its local values).
    void AddChild(GameObject* page);
    // Takes page `index` out of the row (moved to the scene root, keeping its world position);
    // `removed` receives it. Out of range: logs an error, removed = nullptr, returns false.
    bool RemoveChild(int index, GameObject*& removed);
    // Takes every page out, in order; the current page becomes 0.
    void RemoveAllChildren(std::vector<GameObject*>& removed);

    int CurrentPage() const { return _current; }
    int PageCount() const;
    // Snaps to a page (clamped to the pages there are); immediate jumps without motion.
    void GoToScreen(int page, bool immediate = false);
    void NextScreen() { GoToScreen(_current + 1); }
    void PreviousScreen() { GoToScreen(_current - 1); }
    bool IsMoving() const { return _moving; }
    bool IsDragging() const { return _dragging; }
    // Width of one page (the viewport's width), canvas units.
    float PageWidth() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    friend class UISystem;
    void BeginDrag(glm::vec2 screenPixels);
    void Drag(glm::vec2 screenPixels);
    void EndDrag(glm::vec2 screenPixels);
    // Lays the pages and content out (the UI system calls it every late phase, without sync:
    // it writes the Transforms itself).
    void LayoutPages(bool sync = true);
    float LocalX(glm::vec2 screenPixels) const;
    float ContentX() const;
    void SetContentX(float x);
    void SetCurrent(int page);

    int _current = 0;
    bool _moving = false;
    bool _dragging = false;
    int _dragStartPage = 0;
    float _dragStartX = 0.0f;        // content x at the drag start
    float _dragStartPointer = 0.0f;  // pointer x in viewport space at the drag start
    float _dragDelta = 0.0f;
};

}  // namespace engine::ui
