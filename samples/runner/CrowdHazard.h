#pragma once
// CrowdHazard: marks a trigger that knocks the followers of a crowd off when they run into it
// (an obstacle such as a sweeper, a swinging hammer or a circling ball: see DynamicObstacle).
// The crowd finds it with its overlap query each frame (Crowd.h); the hazard does nothing itself.
#include "engine/core/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Samples::Runner {

class CrowdHazard : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<CrowdHazard>& t);
};

}  // namespace Samples::Runner
