#pragma once
// FingerSimulator: a pointer image on a screen-overlay canvas that shows a finger on screen when
// the game is operated with a mouse (for recordings). While FollowKey is held it follows the
// mouse (each frame it covers the fraction frame time x FollowSpeed, at most all, of the
// remaining distance); when ScaleKey goes down it tweens to ActiveScale ("pressed"), and when
// ScaleKey is released it tweens back to the scale it had at start-up.
//
// On a screen-overlay canvas world units are screen pixels, so the pointer's world position is
// compared with the mouse position directly.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/input/KeyCode.h"
#include "engine/tween/Ease.h"

namespace engine {
template <class T>
class TypeBuilder;
namespace ui {
class RectTransform;
}
}  // namespace engine

namespace TamberTemplate::UI {

class FingerSimulator : public engine::Component {
public:
    float FollowSpeed = 10.0f;                                // editor; follow rate per second
    engine::KeyCode FollowKey = engine::KeyCode::LeftShift;   // editor; held: the pointer follows the mouse
    float ActiveScale = 0.5f;                                 // editor; uniform scale while pressed
    float ScaleDuration = 0.1f;                               // editor; seconds of each scale change
    engine::KeyCode ScaleKey = engine::KeyCode::LeftControl;  // editor; held: pressed
    engine::Ease ScaleEase = engine::Ease::OutQuad;           // editor; ease of each scale change
    bool fingerScaled = false;                                // the pointer is in its pressed scale

    static void Describe(engine::TypeBuilder<FingerSimulator>& t);

protected:
    void Start() override;
    void Update() override;

private:
    glm::vec3 _originalScale{0.0f};
    engine::Ref<engine::ui::RectTransform> _rectTransform;
};

}  // namespace TamberTemplate::UI
