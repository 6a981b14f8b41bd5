/*
 * Turns two events, the finish line reached and the crowd lost, into one win or one loss for the
 * current run. Start subscribes to both and to the game's start, and OnDestroy undoes this. Both
 * endings pass through the _finished flag, so whichever comes first during a started run decides
 * it. A win pays out only after a delay, in a routine that checks the run again.
 */
#include "samples/runner/RunnerLevel.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/prefs/Preferences.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "samples/runner/Crowd.h"
#include "samples/runner/FinishLine.h"
#include "samples/runner/RunnerGame.h"
#include "template/controllers/CameraController.h"
#include "template/controllers/SimpleRunnerController.h"
#include "template/managers/GameController.h"

namespace Samples::Runner {

using TamberTemplate::Controllers::CameraController;
using TamberTemplate::Controllers::CameraStatus;
using TamberTemplate::Managers::GameController;

void RunnerLevel::Start() {
    if (!runner || !crowd || !finish)
        engine::Log::Error("RunnerLevel '" + gameObject()->Name() +
                           "': runner, crowd and finish must all be set; the track cannot be won");
    if (CameraController* cameras = CameraController::Instance()) {
        // Without a cameraTarget the cameras fall back to the runner itself; with neither set, the
        // target is null.
        engine::Transform* target =
            cameraTarget ? cameraTarget.Get() : (runner ? runner->transform() : nullptr);
        for (CameraStatus status : {CameraStatus::StartCamera, runCamera}) {
            cameras->SetFollowTarget(status, target);
            cameras->SetLookAtTarget(status, target);
        }
    }
    if (FinishLine* line = finish.Get()) line->reached.Add(this, &RunnerLevel::HandleFinish);
    if (Crowd* c = crowd.Get()) c->lost.Add(this, &RunnerLevel::HandleCrowdLost);
    if (GameController* game = GameController::Instance()) {
        _gameController = game;
        _startedListener = game->OnGameStarted.Add([this] { HandleRunStarted(); });
        // A run that began before this listener was added would otherwise be missed, leaving the
        // camera unswitched.
        if (game->IsGameStarted()) HandleRunStarted();
    }
}

void RunnerLevel::OnDestroy() {
    if (GameController* game = _gameController.Get(); game && _startedListener)
        game->OnGameStarted.Remove(_startedListener);
    if (FinishLine* line = finish.Get()) line->reached.Remove(this, &RunnerLevel::HandleFinish);
    if (Crowd* c = crowd.Get()) c->lost.Remove(this, &RunnerLevel::HandleCrowdLost);
}

void RunnerLevel::HandleRunStarted() {
    if (CameraController* cameras = CameraController::Instance()) cameras->SetCameraStatus(runCamera);
    // HandleCrowdLost ignores a loss raised before the run starts, and the crowd raises it just
    // once, so it is checked again here.
    if (Crowd* c = crowd.Get(); c && c->IsLost()) HandleCrowdLost();
}

void RunnerLevel::HandleFinish() {
    GameController* game = _gameController.Get();
    if (_finished || !game || !game->IsGameStarted()) return;
    const int followers = crowd ? crowd->Count() : 0;
    if (followers == 0) {
        HandleCrowdLost();  // nobody to cross the line with
        return;
    }
    // Set before the delayed win, so that losing the crowd during winDelay can no longer turn the
    // win into a loss.
    _finished = true;
    if (auto* r = runner.Get()) r->Pause();
    // For example, 12 followers at 2 each make 24.
    _crowdMoney = followers * (finish ? finish->moneyPerFollower : 0);
    if (RunnerGame* money = RunnerGame::Instance()) money->AddLevelMoney(_crowdMoney);
    StartRoutine(WinAfterDelay());
}

engine::Routine RunnerLevel::WinAfterDelay() {
    co_await engine::WaitForSeconds(winDelay);
    GameController* game = _gameController.Get();
    // The run may have ended during the wait; then nothing is earned or won.
    if (!game || !game->IsGameStarted()) co_return;
    const RunnerGame* money = RunnerGame::Instance();
    // The track's money and the win are saved as one unit (see GameController).
    engine::Preferences::Transaction win(Engine().Prefs(), "Winning the track with its money");
    // LevelMoney already holds _crowdMoney, added in HandleFinish: 30 from coins plus 24 from the
    // crowd earns 54. Without a RunnerGame only the 24 is earned.
    game->EarnMoney(money ? money->LevelMoney() : _crowdMoney);
    game->WinGame();
    win.Commit();
}

void RunnerLevel::HandleCrowdLost() {
    GameController* game = _gameController.Get();
    if (_finished || !game || !game->IsGameStarted()) return;
    _finished = true;
    if (auto* r = runner.Get()) r->Pause();
    game->LostGame();
}

void RunnerLevel::Describe(engine::TypeBuilder<RunnerLevel>& t) {
    t.Field("runner", &RunnerLevel::runner);
    t.Field("crowd", &RunnerLevel::crowd);
    t.Field("finish", &RunnerLevel::finish);
    t.Field("cameraTarget", &RunnerLevel::cameraTarget);
    t.Field("runCamera", &RunnerLevel::runCamera);
    t.Field("winDelay", &RunnerLevel::winDelay);
}

NESTWORK_REGISTER(r.Component<RunnerLevel>());

}  // namespace Samples::Runner
