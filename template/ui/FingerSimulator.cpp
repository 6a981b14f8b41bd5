/*
 * Moves its object towards the mouse while FollowKey is held, and scales it to ActiveScale while
 * ScaleKey is held. Update handles both independently in each frame, with fingerScaled remembering
 * which key event to wait for next.
 */
#include "template/ui/FingerSimulator.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"

namespace TamberTemplate::UI {

void FingerSimulator::Start() {
    _rectTransform = engine::ui::RectTransform::Of(*gameObject());
    if (!_rectTransform)
        engine::Log::Warning(engine::Format(
            "FingerSimulator '{}' has no RectTransform: it only follows the mouse", gameObject()->Name()));
    // Recorded once, before any scaling. Reading it at each press could catch a half-finished
    // tween and make that the resting size.
    _originalScale = transform()->LocalScale();
}

void FingerSimulator::Update() {
    engine::Transform* t = transform();
    if (engine::Input::GetKey(FollowKey)) {
        const glm::vec3 p = t->Position();
        const glm::vec3 m = engine::Input::MousePosition();
        // The share of the remaining distance covered this frame: a speed of 10 and a frame of
        // 0.02 s give 0.2, a fifth of the way. The clamp keeps a long frame from overshooting the
        // mouse.
        const float k = std::clamp(Engine().Time().deltaTime * FollowSpeed, 0.0f, 1.0f);
        t->SetPosition({p.x + (m.x - p.x) * k, p.y + (m.y - p.y) * k, 0.0f});
    }

    // Called before each new scale tween, so that an earlier one does not compete for the same
    // scale.
    auto stopScaleTweens = [&] {
        if (engine::ui::RectTransform* rect = _rectTransform.Get())
            engine::UITweens::Kill(rect);
        else
            engine::Tweens::Kill(t);
    };
    if (!fingerScaled) {
        if (!engine::Input::GetKeyDown(ScaleKey)) return;
        stopScaleTweens();
        fingerScaled = true;
        engine::Tweens::Scale(t, glm::vec3(ActiveScale), ScaleDuration).SetEase(ScaleEase);
        return;
    }
    if (engine::Input::GetKeyUp(ScaleKey)) {
        stopScaleTweens();
        engine::Tweens::Scale(t, _originalScale, ScaleDuration).SetEase(ScaleEase);
        fingerScaled = false;
    }
}

void FingerSimulator::Describe(engine::TypeBuilder<FingerSimulator>& t) {
    t.Field("FollowSpeed", &FingerSimulator::FollowSpeed);
    t.Field("FollowKey", &FingerSimulator::FollowKey);
    t.Field("ActiveScale", &FingerSimulator::ActiveScale);
    t.Field("ScaleDuration", &FingerSimulator::ScaleDuration);
    t.Field("ScaleKey", &FingerSimulator::ScaleKey);
    t.Field("ScaleEase", &FingerSimulator::ScaleEase);
    t.Field("fingerScaled", &FingerSimulator::fingerScaled);
}

NESTWORK_REGISTER(r.Component<FingerSimulator>());

}  // namespace TamberTemplate::UI
