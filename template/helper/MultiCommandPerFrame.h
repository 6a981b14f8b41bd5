#pragma once
// MultiCommandPerFrame: runs a numbered batch of commands spread over time (for heavy work such
// as spawning many objects without a hitch): at most one command per period of game time, so
// several run in one frame when frames are longer than the period. Commands run in index order
// 0, 1, ...; when the last has run, OnCommandsCompleted is raised, "Total time of commands T" is
// logged (T: game seconds since the batch's first frame) and the batch's object is destroyed.
//
//     auto* batch = MultiCommandPerFrame::Create([](int i) { Spawn(i); }, 20, 1.0f, 0.05f);
//     batch->OnCommandsCompleted.Add([] { ... });
//
// Create makes a new root object "multi_command" in the active scene. A batch of no commands
// completes at its first frame; a period that is not positive runs every command in that frame.
#include <functional>

#include "engine/core/Component.h"
#include "engine/events/Notification.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace TamberTemplate::Helper {

class MultiCommandPerFrame : public engine::Component {
public:
    // A command: called with the index of the command to run.
    using MultiCommand = std::function<void(int commanIndex)>;

    engine::Notification<> OnCommandsCompleted;  // raised once, when the last command has run

    // A batch of numberOfCommand commands taking about maxTotalDuration seconds, one at most
    // every maximumPeriod seconds: period = min(maxTotalDuration / numberOfCommand, maximumPeriod).
    static MultiCommandPerFrame* Create(MultiCommand command, int numberOfCommand, float maxTotalDuration,
                                        float maximumPeriod);

    // Seconds of game time per command.
    float CommandPeriod() const { return _commandPeriod; }
    // Game time collected and not yet spent on commands.
    float RemainderTimer() const { return remainderTimer; }

    static void Describe(engine::TypeBuilder<MultiCommandPerFrame>& t);

protected:
    void Start() override;
    void Update() override;

private:
    void Complete();

    float _commandPeriod = 0.0f;
    int _totalCommandCount = 0;
    MultiCommand _command;
    int _commandCounter = 0;
    float remainderTimer = 0.0f;
    double bornTime = 0.0;
    bool _completed = false;
};

}  // namespace TamberTemplate::Helper
