/*
 * Turns the object's frame-to-frame displacement into an animator float. Start caches the animator
 * and the first position; each Update compares against the stored position and then replaces it.
 */
#include "template/helper/AnimatorMoveSync.h"

#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Animator.h"

namespace TamberTemplate::Helper {

void AnimatorMoveSync::Start() {
    _animator = GetComponent<engine::Animator>();
    // Seeds the first comparison, so the first Update does not measure a jump from the world
    // origin.
    _previousPos = transform()->Position();
    if (!_animator)
        engine::Log::Warning(
            engine::Format("AnimatorMoveSync on '{}' has no Animator on its object to feed '{}'",
                           gameObject()->Name(), key));
}

void AnimatorMoveSync::Update() {
    engine::Animator* animator = _animator.Get();
    if (!animator) return;
    const glm::vec3 position = transform()->Position();
    const float dt = Engine().Time().deltaTime;
    // The dt test avoids dividing by zero on a paused frame. Moving 0.1 units in 0.02 s with
    // syncFactor 1 gives 5.
    const float speed = dt > 0.0f ? glm::distance(position, _previousPos) / dt * syncFactor : 0.0f;
    animator->SetFloat(key, speed);
    _previousPos = position;
}

void AnimatorMoveSync::Describe(engine::TypeBuilder<AnimatorMoveSync>& t) {
    using engine::FieldFlags::Private;
    t.Field("key", &AnimatorMoveSync::key, Private);
    t.Field("syncFactor", &AnimatorMoveSync::syncFactor, Private);
}

NESTWORK_REGISTER(r.Component<AnimatorMoveSync>());

}  // namespace TamberTemplate::Helper
