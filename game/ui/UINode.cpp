/*
 * Switches a progress node between its two looks and announces completion. SetComplete swaps the
 * ticks at once, starts the background's colour tween, then updates _isComplete and raises
 * onCompleted.
 */
#include "game/ui/UINode.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

namespace Nestwork {

void UINode::SetComplete(bool complete) {
    if (completeTick) completeTick->gameObject()->SetActive(complete);
    if (incompleteTick) incompleteTick->gameObject()->SetActive(!complete);
    if (engine::ui::Image* image = backgroundImage.Get()) {
        // Two tweens writing the same colour would fight, so the earlier one is stopped first.
        _colorTween.Kill();
        // The lambdas hold a reference, not a pointer, because the image can be destroyed while
        // the tween is running.
        engine::Ref<engine::ui::Image> ref = image;
        _colorTween = engine::Tweens::Color([ref] { return ref ? ref->color : engine::Color::White(); },
                                            [ref](const engine::Color& c) {
                                                if (ref) ref->color = c;
                                            },
                                            complete ? completeColor : incompleteColor, transitionDuration)
                          .SetTarget(image);
    }
    // Compared with the old state before it is overwritten: true after false invokes the event,
    // true after true does not. Listeners already see the new value from isComplete.
    const bool turnedComplete = complete && !_isComplete;
    _isComplete = complete;
    if (turnedComplete) onCompleted.Invoke();
}

void UINode::Describe(engine::TypeBuilder<UINode>& t) {
    t.Field("completeTick", &UINode::completeTick);
    t.Field("incompleteTick", &UINode::incompleteTick);
    t.Field("backgroundImage", &UINode::backgroundImage);
    t.Field("completeColor", &UINode::completeColor);
    t.Field("incompleteColor", &UINode::incompleteColor);
    t.Field("transitionDuration", &UINode::transitionDuration);
    t.Field("onCompleted", &UINode::onCompleted);
    t.Field("_isComplete", &UINode::_isComplete, engine::FieldFlags::Private | engine::FieldFlags::Transient);
}

NESTWORK_REGISTER(r.Component<UINode>());

}  // namespace Nestwork
