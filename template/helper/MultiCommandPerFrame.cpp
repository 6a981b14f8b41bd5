/*
 * Spreads a counted batch of callbacks over frames. Create sets up the object and its period, and
 * Update then collects frame time in remainderTimer, converts it into a number of due commands and
 * runs them. _commandCounter is both the progress and the next index; when it reaches the total,
 * Complete ends the batch.
 */
#include "template/helper/MultiCommandPerFrame.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"

namespace TamberTemplate::Helper {

MultiCommandPerFrame* MultiCommandPerFrame::Create(MultiCommand command, int numberOfCommand,
                                                   float maxTotalDuration, float maximumPeriod) {
    if (numberOfCommand < 0) {
        engine::Log::Warning(engine::Format(
            "MultiCommandPerFrame.Create: {} commands is not a count; running none", numberOfCommand));
        numberOfCommand = 0;
    }
    engine::GameObject* go = engine::GameObject::Create("multi_command");
    auto* batch = go->AddComponent<MultiCommandPerFrame>();
    batch->_totalCommandCount = numberOfCommand;
    batch->_command = std::move(command);
    // Ten commands in 2 seconds give a spread of 0.2; with a maximumPeriod of 0.1 the period
    // becomes 0.1 and the batch ends sooner. The test for 0 avoids a division by zero.
    const float spread = numberOfCommand > 0 ? maxTotalDuration / static_cast<float>(numberOfCommand) : 0.0f;
    batch->_commandPeriod = std::min(spread, maximumPeriod);
    return batch;
}

void MultiCommandPerFrame::Start() {
    bornTime = Engine().Time().time;
}

void MultiCommandPerFrame::Update() {
    if (_completed) return;
    if (_commandCounter >= _totalCommandCount) {
        Complete();
        return;
    }
    remainderTimer += Engine().Time().deltaTime;
    const int remaining = _totalCommandCount - _commandCounter;
    // A period that is not a positive number would make the count endless: the whole rest runs.
    const bool periodUsable = _commandPeriod > 0.0f && std::isfinite(_commandPeriod);
    const double due =
        periodUsable ? std::floor(static_cast<double>(remainderTimer) / _commandPeriod) : remaining;
    // The minimum is taken before the cast, since a very small period can give a quotient beyond
    // the range of int.
    const int k = static_cast<int>(std::min<double>(due, remaining));
    if (k <= 0) return;
    for (int i = 0; i < k; ++i) {
        if (_commandCounter >= _totalCommandCount) break;
        // The counter moves on before the call, so a command that reads CommandCounter() sees its
        // own index plus one.
        const int index = _commandCounter++;
        if (_command) _command(index);
    }
    // Keeps the unspent part for the next frame: 0.07 collected at a period of 0.03 runs 2
    // commands and leaves 0.01.
    if (periodUsable) remainderTimer -= _commandPeriod * static_cast<float>(k);
    if (_commandCounter >= _totalCommandCount) Complete();
}

void MultiCommandPerFrame::Complete() {
    // Set first so that a further Update returns at once and cannot raise the notification again.
    // The object is destroyed last, so listeners still find the batch in place.
    _completed = true;
    OnCommandsCompleted.Raise();
    engine::Log::Info(
        engine::Format("Total time of commands {}", static_cast<float>(Engine().Time().time - bornTime)));
    engine::Destroy(gameObject());
}

void MultiCommandPerFrame::Describe(engine::TypeBuilder<MultiCommandPerFrame>& t) {
    using engine::FieldFlags::Private;
    using engine::FieldFlags::Transient;
    t.Field("_commandPeriod", &MultiCommandPerFrame::_commandPeriod, Private | Transient);
    t.Field("_totalCommandCount", &MultiCommandPerFrame::_totalCommandCount, Private | Transient);
    t.Field("_commandCounter", &MultiCommandPerFrame::_commandCounter, Private | Transient);
    t.Field("remainderTimer", &MultiCommandPerFrame::remainderTimer, Private | Transient);
}

NESTWORK_REGISTER(r.Component<MultiCommandPerFrame>());

}  // namespace TamberTemplate::Helper
