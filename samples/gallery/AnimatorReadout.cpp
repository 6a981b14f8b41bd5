/*
 * Turns one animator parameter into text and writes it to a label in LateUpdate.
 */
#include "samples/gallery/AnimatorReadout.h"

#include "engine/core/Format.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Animator.h"
#include "engine/ui/WorldText.h"

namespace Samples::Gallery {

std::string AnimatorReadout::Reading() const {
    const engine::Animator* a = animator.Get();
    // The question mark stands for a missing animator, not for a missing parameter.
    if (!a) return prefix + "?";
    const int id = engine::Animator::StringToHash(parameterName);
    // The type is asked for only when the parameter exists; an unknown name falls through to the
    // float reading.
    if (a->HasParameter(id) && a->ParameterType(id) == engine::AnimatorParameterType::Int)
        return prefix + std::to_string(a->GetInteger(id));
    // With the prefix "speed " and a value of 2.36 this gives "speed 2.4".
    return prefix + engine::Format("{:.1f}", a->GetFloat(id));
}

void AnimatorReadout::LateUpdate() {
    if (engine::ui::WorldText* text = label.Get()) text->SetText(Reading());
}

void AnimatorReadout::Describe(engine::TypeBuilder<AnimatorReadout>& t) {
    t.Field("animator", &AnimatorReadout::animator);
    t.Field("parameterName", &AnimatorReadout::parameterName);
    t.Field("prefix", &AnimatorReadout::prefix);
    t.Field("label", &AnimatorReadout::label);
}

NESTWORK_REGISTER(r.Component<AnimatorReadout>());

}  // namespace Samples::Gallery
