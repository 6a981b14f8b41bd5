#pragma once
// Collectible: a coin on the track. The runner picks it up by touching it (its trigger collider
// meets the runner's, whose object is tagged "Player"), and so does every follower of the crowd
// that runs through it (Crowd.h). A collected coin adds `value` to the level's money (RunnerGame)
// and vanishes at the end of the frame; it is collected once. It spins about world up meanwhile.
#include "engine/core/Component.h"

namespace engine {
class Collider;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Samples::Runner {

class Collectible : public engine::Component {
public:
    static constexpr const char* PLAYER_TAG = "Player";

    int value = 1;             // editor; money the coin is worth
    float spinSpeed = 180.0f;  // editor; degrees per second about world up

    // Collects the coin (once): level money, then gone at the end of the frame.
    void Collect();
    bool IsCollected() const { return _collected; }

    void OnTriggerEnter(engine::Collider& other) override;

    static void Describe(engine::TypeBuilder<Collectible>& t);

protected:
    void Update() override;

private:
    bool _collected = false;
};

}  // namespace Samples::Runner
