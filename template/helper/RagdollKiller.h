#pragma once
// RagdollKiller: turns a rig of physics bodies from held (kinematic, posed by the animation or
// the scene) to falling and back.
//
// At creation every Rigidbody on an active object of its hierarchy is taken, made kinematic, and
// its local position and rotation are recorded. Die() lets them fall: kinematic off and
// forcePerBone (world directions, ForceMode::Force) added once to each. Revive() stops them
// (velocities zero), makes them kinematic again and puts each back to its recorded local pose.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Rigidbody;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace TamberTemplate::Helper {

class RagdollKiller : public engine::Component {
public:
    glm::vec3 forcePerBone{0.0f, 50.0f, 0.0f};  // editor; newtons added to each body on Die()

    // The rig falls (see the header comment).
    void Die();
    // The rig is held again in its recorded pose, with no motion left.
    void Revive();
    // The bodies taken at creation, in hierarchy order.
    const std::vector<engine::Ref<engine::Rigidbody>>& Bodies() const { return _bodies; }

    static void Describe(engine::TypeBuilder<RagdollKiller>& t);

protected:
    void Awake() override;

private:
    // Rest pose of each body, by the body's position in _bodies.
    std::vector<glm::vec3> _localPositions;
    std::vector<glm::quat> _localRotations;
    std::vector<engine::Ref<engine::Rigidbody>> _bodies;
};

}  // namespace TamberTemplate::Helper
