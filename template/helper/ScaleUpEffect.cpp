/*
 * Starts a growth tween when enabled and settles it when disabled. Both methods rely on
 * _originalScale, which the first activation records.
 */
#include "template/helper/ScaleUpEffect.h"

#include "engine/core/Transform.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tween/Tweens.h"

namespace TamberTemplate::Helper {

void ScaleUpEffect::OnEnable() {
    engine::Transform* t = transform();
    // Zero stands for "not recorded yet", so the scale must be read before the next line zeroes
    // it.
    if (_originalScale == glm::vec3(0.0f)) _originalScale = t->LocalScale();
    t->SetLocalScale(glm::vec3(0.0f));
    engine::Tweens::Scale(t, _originalScale, scaleDuration).SetEase(ease);
}

void ScaleUpEffect::OnDisable() {
    // Killing the tween first keeps it from writing over the scale restored below.
    engine::Tweens::Kill(transform(), /*complete=*/true);
    transform()->SetLocalScale(_originalScale);
}

void ScaleUpEffect::Describe(engine::TypeBuilder<ScaleUpEffect>& t) {
    t.Field("ease", &ScaleUpEffect::ease);
    t.Field("scaleDuration", &ScaleUpEffect::scaleDuration);
}

NESTWORK_REGISTER(r.Component<ScaleUpEffect>());

}  // namespace TamberTemplate::Helper
