#pragma once
// AnimatorReadout: shows one parameter of an animator on a world label every frame ("speed 2.4"),
// so the gallery can show what the animator helpers feed in; this engine's animators play no
// clips of their own.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
template <class T>
class TypeBuilder;
namespace ui {
class WorldText;
}
}  // namespace engine

namespace Samples::Gallery {

class AnimatorReadout : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;    // editor
    std::string parameterName;                 // editor; a float or integer parameter
    std::string prefix;                        // editor; written before the value
    engine::Ref<engine::ui::WorldText> label;  // editor

    // prefix + the parameter's value (one decimal for floats).
    std::string Reading() const;

    static void Describe(engine::TypeBuilder<AnimatorReadout>& t);

protected:
    void LateUpdate() override;
};

}  // namespace Samples::Gallery
