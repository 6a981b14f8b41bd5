/*
 * Applies one configured parameter to the animator during Awake. The parameter type selects both
 * the value field that is sent and the flags that tell an inspector which field to show.
 */
#include "template/helper/AnimatorSetter.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Animator.h"

namespace TamberTemplate::Helper {

// At most one flag ends up true; Trigger clears all three because it carries no value.
void AnimatorSetter::RefreshShownValue() {
    _isBoolean = parameterType == ParameterType::Boolean;
    _isFloat = parameterType == ParameterType::Float;
    _isInt = parameterType == ParameterType::Int;
}

void AnimatorSetter::Awake() {
    // Runs before the animator check, so the flags match parameterType even when the object has no
    // Animator.
    RefreshShownValue();
    engine::Animator* animator = GetComponent<engine::Animator>();
    if (!animator) {
        engine::Log::Warning(
            engine::Format("AnimatorSetter on '{}' has no Animator on its object to set '{}'",
                           gameObject()->Name(), parameterName));
        return;
    }
    // Only the chosen kind's value field is read: with Int and intValue 3, floatValue and
    // booleanValue have no effect. A value outside the enum matches no case and sets nothing.
    switch (parameterType) {
        case ParameterType::Float:
            animator->SetFloat(parameterName, floatValue);
            break;
        case ParameterType::Int:
            animator->SetInteger(parameterName, intValue);
            break;
        case ParameterType::Boolean:
            animator->SetBool(parameterName, booleanValue);
            break;
        case ParameterType::Trigger:
            animator->SetTrigger(parameterName);
            break;
    }
}

void AnimatorSetter::Describe(engine::TypeBuilder<AnimatorSetter>& t) {
    using engine::FieldFlags::Private;
    using engine::FieldFlags::Transient;
    t.Field("parameterName", &AnimatorSetter::parameterName);
    t.Field("parameterType", &AnimatorSetter::parameterType);
    t.Field("floatValue", &AnimatorSetter::floatValue);
    t.Field("intValue", &AnimatorSetter::intValue);
    t.Field("booleanValue", &AnimatorSetter::booleanValue);
    // The three flags are derived from parameterType, so they are transient and not stored in
    // files.
    t.Field("_isBoolean", &AnimatorSetter::_isBoolean, Private | Transient);
    t.Field("_isFloat", &AnimatorSetter::_isFloat, Private | Transient);
    t.Field("_isInt", &AnimatorSetter::_isInt, Private | Transient);
}

// The numbers repeat those of the C++ enum and must change together with it.
NESTWORK_REGISTER(r.Enum<AnimatorSetter::ParameterType>(
    {{"Float", 0}, {"Int", 1}, {"Boolean", 2}, {"Trigger", 3}}, "AnimatorSetter.ParameterType"));
NESTWORK_REGISTER(r.Component<AnimatorSetter>());

}  // namespace TamberTemplate::Helper
