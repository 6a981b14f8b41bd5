#pragma once
// ProceduralWalk: a walk drawn without clips, for a character modelled as a body and two legs
// (children found by name anywhere under its object, e.g. inside a model instance): while the
// object moves over the ground, the legs swing about their pivots (the hips) in opposite phase
// and the body bobs up and down twice a stride and leans into the step; when it stops, both ease
// back to the pose they were made in within about a third of a second, and the walk costs nothing
// more until it moves again.
//
// The stride follows the distance covered (one full cycle per strideLength world units, the feet
// do not slide whatever the pace). With an Animator on the object, the float `speedParameter`
// (what the game sets while the character runs) must also be above zero: a character pushed or
// carried along by something else does not walk. Runs in LateUpdate, after the frame's moves
// and tweens.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class Transform;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace TamberTemplate::Helper {

class ProceduralWalk : public engine::Component {
public:
    std::string leftLeg = "LegLeft";      // editor; names of the parts under the object
    std::string rightLeg = "LegRight";
    std::string body = "Body";
    std::string speedParameter = "_speed";  // editor; animator float that says "walking" (> 0)
    float strideLength = 1.2f;  // world units covered by one full cycle (two steps)
    float legSwing = 30.0f;     // degrees each way from the rest pose
    float bodyBob = 0.06f;      // world units the body rises between steps
    float bodyLean = 5.0f;      // degrees the body leans forward while walking

    // How much of the walk shows: 0 standing, 1 in full stride.
    float Amount() const { return _amount; }
    // The left leg's swing now, degrees (the right one is its negative).
    float LegAngle() const;
    // True when the three parts were found.
    bool HasParts() const;

    static void Describe(engine::TypeBuilder<ProceduralWalk>& t);

protected:
    void Start() override;
    void LateUpdate() override;

private:
    struct Part {
        engine::Ref<engine::Transform> transform;
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    void Pose();

    Part _left, _right, _body;
    engine::Ref<engine::Animator> _animator;
    int _speedId = 0;
    glm::vec3 _previous{0.0f};
    float _phase = 0.0f;  // radians
    float _amount = 0.0f;
    bool _posed = true;  // the parts stand in their rest pose
};

}  // namespace TamberTemplate::Helper
