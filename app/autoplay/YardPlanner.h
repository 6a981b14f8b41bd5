#pragma once
// YardPlanner: decides which cradle to swipe next, and which way, from the scene as it stands.
//
// A cradle slides along its own forward axis until its plate meets something foreign (it
// stumbles) or reaches a collection trigger of the vehicle (it is collected). The planner sweeps
// each resting cradle's plate along both directions of its axis over the enabled colliders of
// the scene: a direction is clear when a collection trigger (a trigger whose OnTrigger relay
// accepts the plate's tag and calls CollectProduct) comes before every solid collider that is
// not part of the same cradle. Cradles are expected to slide along a world axis (yaw 0, 90, 180
// or 270 degrees); the sweep uses world-aligned boxes.
#include <optional>
#include <vector>

namespace Nestwork {
class Cradle;
}

namespace Nestwork::Autoplay {

struct SlideChoice {
    Cradle* cradle = nullptr;
    int direction = 1;      // +1: along the cradle's forward axis, -1: against it
    float distance = 0.0f;  // world units to the collection trigger
};

class YardPlanner {
public:
    // Distance to the vehicle when the cradle slides `direction` (+1 / -1) from where it is, or
    // none when something foreign stands in the way (or the plate is missing or off).
    static std::optional<float> ClearDistance(const Cradle& cradle, int direction);
    // The resting cradle with the shortest clear way to the vehicle (the first in list order on
    // a tie), or none when every way is blocked. A cradle whose forward way is clear goes
    // forward, as it is laid out to (towards the truck), even when its backward way is shorter.
    static std::optional<SlideChoice> Choose(const std::vector<Cradle*>& cradles);
};

}  // namespace Nestwork::Autoplay
