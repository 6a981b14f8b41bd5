#pragma once
// ScaleUpEffect: pops its object in from nothing whenever it is activated: the scale it had the
// first time (its original scale) is kept, the object goes to scale 0 and grows back to it over
// scaleDuration with `ease`. Deactivated, the growth is finished at once (scale back to the
// original), so a half-grown object is never left behind.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/tween/Ease.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace TamberTemplate::Helper {

class ScaleUpEffect : public engine::Component {
public:
    engine::Ease ease = engine::Ease::OutBack;  // editor
    float scaleDuration = 0.5f;                 // editor; seconds

    // The scale the object grows to ((0, 0, 0) until the first activation).
    glm::vec3 OriginalScale() const { return _originalScale; }

    static void Describe(engine::TypeBuilder<ScaleUpEffect>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    glm::vec3 _originalScale{0.0f};
};

}  // namespace TamberTemplate::Helper
