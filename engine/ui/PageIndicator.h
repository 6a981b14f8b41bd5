#pragma once
// PageIndicator: shows where a HorizontalScrollSnap is in its row of pages. A row of dots, one per
// page (made as children of the indicator's own object, centred on it), the current page's dot in
// `currentColor` and the others in `otherColor`; the previous-page button is hidden on the first
// page and the next-page button on the last, so no arrow points past an end. With fewer than two
// pages there are no dots and neither button shows.
//
// It follows the control every late phase (before the UI is laid out and drawn), so pages added,
// removed or swiped to show at once; the buttons are any objects (their own clicks are bound to the
// control's PreviousScreen / NextScreen in the editor).
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
template <class T>
class TypeBuilder;
class GameObject;
}  // namespace engine

namespace engine::ui {

class HorizontalScrollSnap;
class Image;

class PageIndicator : public Component {
public:
    static void Describe(TypeBuilder<PageIndicator>& t);
    std::string TypeName() const override { return "PageIndicator"; }

    Ref<HorizontalScrollSnap> scrollSnap;      // editor; the pages followed
    Ref<GameObject> previousButton;            // editor; hidden on the first page
    Ref<GameObject> nextButton;                // editor; hidden on the last page
    std::string dotSprite;                     // editor; sprite name of a dot (none: a square)
    float dotSize = 28.0f;                     // editor; canvas units
    float dotSpacing = 22.0f;                  // editor; canvas units between two dots
    Color currentColor = Color::White();       // editor; the dot of the page shown
    Color otherColor{1.0f, 1.0f, 1.0f, 0.3f};  // editor; the other dots

    // Brings the dots and the buttons up to date with the control now (called every late phase).
    void Refresh();
    // The dots, in page order.
    const std::vector<Ref<Image>>& Dots() const { return _dots; }

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    void BuildDots(int count);

    std::vector<Ref<Image>> _dots;
};

}  // namespace engine::ui
