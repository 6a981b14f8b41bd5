#pragma once
// TextSwipeController: slides its UI rectangle in from a screen edge to its rest position
// (swipeIn) or out from the rest position over an edge, in 1 / swipeSpeed seconds (default ease,
// no snapping). The rest position is the anchored position at creation.
//
// Off-screen positions are half the screen size in pixels (integer halving) plus `offset`, as a
// distance in anchored coordinates: they lie off screen when the canvas measures in screen
// pixels and the rectangle is anchored at the screen's centre. A slide out ends with the object
// deactivated and back at rest; a slide in stays where it ended. A new Swipe replaces a slide
// still running. swipeSpeed must be above 0; otherwise Swipe logs an error and the slide ends at
// once.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "template/ui/SwipeDirections.h"

namespace engine {
template <class T>
class TypeBuilder;
namespace ui {
class RectTransform;
}
}  // namespace engine

namespace TamberTemplate::UI {

class TextSwipeController : public engine::Component {
public:
    float swipeSpeed = 0.0f;  // slides per second (a slide takes 1 / swipeSpeed seconds); set above 0
    float offset = 10.0f;     // editor; how far beyond the screen's half size the off-screen position lies
    bool swipeIn = true;      // editor; true: slide in to the rest position; false: slide out from it
    SwipeDirections swipdeDirection = SwipeDirections::Left;  // editor; the direction of motion

    // Starts one slide (see above).
    void Swipe();
    // Puts the rectangle back at the rest position at once.
    void ResetPosition();

    static void Describe(engine::TypeBuilder<TextSwipeController>& t);

protected:
    void Awake() override;

private:
    // Start and end of the slide Swipe() makes now, in anchored coordinates.
    glm::vec2 StartPosition() const;
    glm::vec2 EndPosition() const;
    glm::vec2 OffScreenPosition(bool entering) const;

    glm::vec3 _originalPosition{0.0f};
    engine::Ref<engine::ui::RectTransform> _rectTransform;
    engine::Tween _slide;
};

}  // namespace TamberTemplate::UI
