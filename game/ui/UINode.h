#pragma once
// UINode: one node of the house's progress bar: complete (tick, complete colour) or incomplete.
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/events/BindableEvent.h"
#include "engine/tween/Tween.h"

namespace engine {
class Transform;
template <class T>
class TypeBuilder;
namespace ui {
class Image;
}
}  // namespace engine

namespace Nestwork {

class UINode : public engine::Component {
public:
    engine::Ref<engine::Transform> completeTick;             // editor; shown while complete
    engine::Ref<engine::Transform> incompleteTick;           // editor; shown while incomplete
    engine::Ref<engine::ui::Image> backgroundImage;          // editor; tinted by state
    engine::Color completeColor = engine::Color::Green();    // editor
    engine::Color incompleteColor = engine::Color::White();  // editor
    float transitionDuration = 0.25f;                        // editor; seconds of the colour tween
    engine::BindableEvent<> onCompleted;  // editor; the node turned from incomplete to complete

    // Shows the tick of the state and tweens the background to its colour (a later call
    // replaces a running colour tween).
    void SetComplete(bool complete);
    bool isComplete() const { return _isComplete; }

    static void Describe(engine::TypeBuilder<UINode>& t);

private:
    bool _isComplete = false;
    engine::Tween _colorTween;
};

}  // namespace Nestwork
