#pragma once
// AnimatorSetter: sets one parameter of the Animator on its object once, at creation: the float,
// integer or bool `parameterName` to the value of its kind, or the trigger `parameterName`.
// Without an Animator it warns and does nothing.
#include <string>

#include "engine/core/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace TamberTemplate::Helper {

class AnimatorSetter : public engine::Component {
public:
    enum class ParameterType { Float = 0, Int = 1, Boolean = 2, Trigger = 3 };

    std::string parameterName;                           // editor
    ParameterType parameterType = ParameterType::Float;  // editor
    float floatValue = 0.0f;                             // editor; for Float
    int intValue = 0;                                    // editor; for Int
    bool booleanValue = false;                           // editor; for Boolean

    static void Describe(engine::TypeBuilder<AnimatorSetter>& t);

protected:
    void Awake() override;

private:
    // Which value field applies (what a field inspector shows), from parameterType.
    void RefreshShownValue();

    bool _isBoolean = false;
    bool _isFloat = true;
    bool _isInt = false;
};

}  // namespace TamberTemplate::Helper
