#pragma once
// FinishLine: the end of a runner track, a trigger across it. When the runner (an object tagged
// "Player") crosses it, `reached` is raised once; the level turns the crowd's size into money
// (moneyPerFollower each) and wins the run (RunnerLevel).
#include "engine/core/Component.h"
#include "engine/events/Notification.h"

namespace engine {
class Collider;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Samples::Runner {

class FinishLine : public engine::Component {
public:
    int moneyPerFollower = 2;  // editor; money each follower crossing the line is worth
    engine::Notification<> reached;

    // Raises `reached` the first time; later calls do nothing.
    void Reach();

    void OnTriggerEnter(engine::Collider& other) override;

    static void Describe(engine::TypeBuilder<FinishLine>& t);

private:
    bool _reached = false;
};

}  // namespace Samples::Runner
