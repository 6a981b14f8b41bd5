#pragma once
// RunnerLevel: the root of a runner track (a level template). It ties the track's runner, crowd
// and finish line to the template's run:
//   - before the first frame the camera statuses StartCamera and runCamera follow and look at
//     cameraTarget (an anchor that follows the runner along the track), and a run that starts
//     switches to runCamera;
//   - the finish line reached during a run pauses the runner, adds the crowd's worth (its size x
//     the line's moneyPerFollower) to the level's money, and after winDelay seconds earns the
//     level's money and wins the run;
//   - a crowd lost during a run (its last follower gone), or a runner reaching the finish line
//     alone, pauses the runner and loses the run.
#include "engine/core/Object.h"
#include "engine/events/Notification.h"
#include "engine/routine/Routine.h"
#include "template/controllers/CameraStatus.h"
#include "template/managers/LevelRoot.h"

namespace engine {
class Transform;
template <class T>
class TypeBuilder;
}  // namespace engine
namespace TamberTemplate::Controllers {
class SimpleRunnerController;
}
namespace TamberTemplate::Managers {
class GameController;
}

namespace Samples::Runner {

class Crowd;
class FinishLine;

class RunnerLevel : public TamberTemplate::Managers::LevelRoot {
public:
    engine::Ref<TamberTemplate::Controllers::SimpleRunnerController> runner;  // editor
    engine::Ref<Crowd> crowd;                                                 // editor
    engine::Ref<FinishLine> finish;                                           // editor
    engine::Ref<engine::Transform> cameraTarget;  // editor; what the cameras follow and look at
    TamberTemplate::Controllers::CameraStatus runCamera =
        TamberTemplate::Controllers::CameraStatus::VehicleCamera1;
    float winDelay = 1.2f;  // editor; seconds between the finish and the win

    // Money the crowd earned at the finish line (0 before).
    int CrowdMoney() const { return _crowdMoney; }
    bool IsFinished() const { return _finished; }

    static void Describe(engine::TypeBuilder<RunnerLevel>& t);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void HandleRunStarted();
    void HandleFinish();
    void HandleCrowdLost();
    engine::Routine WinAfterDelay();

    engine::Ref<TamberTemplate::Managers::GameController> _gameController;
    engine::ListenerId _startedListener = 0;
    int _crowdMoney = 0;
    bool _finished = false;
};

}  // namespace Samples::Runner
