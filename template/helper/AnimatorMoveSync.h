#pragma once
// AnimatorMoveSync: feeds its object's speed to an animator: every frame the Animator float `key`
// on the same object is set to (world distance moved since the last frame) / frame time x
// syncFactor, e.g. to blend a walk by how fast a character is pushed around. A paused frame
// (no game time passed) gives 0. Without an Animator it warns once and does nothing.
#include <glm/glm.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace TamberTemplate::Helper {

class AnimatorMoveSync : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<AnimatorMoveSync>& t);

protected:
    void Start() override;
    void Update() override;

private:
    std::string key = "_speed";  // editor; the animator float parameter
    float syncFactor = 1.0f;     // editor; multiplier
    engine::Ref<engine::Animator> _animator;
    glm::vec3 _previousPos{0.0f};
};

}  // namespace TamberTemplate::Helper
