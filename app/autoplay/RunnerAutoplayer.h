#pragma once
// RunnerAutoplayer: plays the tracks of the runner sample (scenes/runner.scene.json) through one
// injected finger only, as a person would: a tap to start, then the finger held down and moved
// left and right to steer, and a tap on the next-track button after each win.
//
// It reads the track to decide, changing nothing in it: the operator gates ahead (which gate of
// a row leaves the most followers, counting the share of a wide crowd that passes each gate),
// the hazards ahead (where each will be while the crowd passes it, from its settings, so the
// crowd passes where no hazard sweeps), and it steers the runner towards the chosen place at a
// bounded sideways speed. It steps the engine with a fixed time step, as fast as it can.
//
// A track is lost when the game reports a loss (the crowd gone) or when it is not won within
// levelTimeLimit seconds of game time; the run stops after a lost track.
// The frames, the waits, the start tap and the next-level tap are AutoplayDriver's.
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "app/autoplay/Autoplayer.h"
#include "engine/core/Object.h"

namespace engine {
class Engine;
}
namespace Samples::Runner {
class CrowdHazard;
class RunnerLevel;
}  // namespace Samples::Runner
namespace TamberTemplate::Helper {
class OperatorGate;
}

namespace Nestwork::Autoplay {

struct TrackReport {
    int number = 0;  // 1-based track number (the game's level index + 1)
    bool won = false;
    float gameSeconds = 0.0f;  // from the start of the run to the finish line (or the loss)
    int startFollowers = 0;
    int finishFollowers = 0;  // at the finish line
    int peakFollowers = 0;
    int knockedOff = 0;
    int money = 0;        // money earned on the track (coins and the crowd's worth)
    std::string failure;  // why the track was lost; empty when won
};

class RunnerAutoplayer : public AutoplayDriver {
public:
    RunnerAutoplayer(engine::Engine& engine, AutoplayOptions options);
    ~RunnerAutoplayer() override;

    // Plays options.levels tracks (0: every track of the level manager, from the current one);
    // stops after a lost one; onTrack is called after each.
    std::vector<TrackReport> Run(const std::function<void(const TrackReport&)>& onTrack = {});

    // "track K won in T s game time: S -> F followers (peak P, K knocked off), M coins" or
    // "track K lost: <why>".
    static std::string FormatReport(const TrackReport& report);
    // "summary: won W of N tracks".
    static std::string FormatSummary(const std::vector<TrackReport>& reports, int tracks);

    // Tracks the last Run set out to play.
    int Tracks() const { return _options.levels; }

    // The sideways place of the crowd's centre that loses the fewest followers to `gates` of one
    // row (each: x range of the gate and what it does) for a crowd of `count` spanning
    // +-halfWidth; exposed for tests. Ties go to the place nearest `from`.
    struct GateChoice {
        float xMin = 0.0f, xMax = 0.0f;
        int operation = 0;  // TamberTemplate::Helper::OperatorGate::Operations
        int value = 0;
    };
    static float BestGatePlace(const std::vector<GateChoice>& gates, int count, float halfWidth,
                               float trackHalf, float from);
    // Followers left of `count` after a gate of this operation and value.
    static int Outcome(int operation, int value, int count);

private:
    TrackReport PlayTrack(bool last);
    bool StartRun(TrackReport& report);
    bool RunTrack(TrackReport& report);
    // The sideways place the crowd's centre should steer to.
    float ChooseTarget(Samples::Runner::RunnerLevel& level);
    // Finds the track's gates and hazards once per track.
    void FindSights(Samples::Runner::RunnerLevel& level);
    void Steer(float targetX, float runnerX);

    // Says where on the track the crowd was gone.
    std::string LossFailure() const override;
    Samples::Runner::RunnerLevel* Level() const;

    // The gates and hazards of the track being played (none are made during a track: found once
    // per track instead of in every frame's search through the crowd's followers).
    engine::Ref<Samples::Runner::RunnerLevel> _sightsOf;
    std::vector<engine::Ref<TamberTemplate::Helper::OperatorGate>> _gates;
    std::vector<engine::Ref<Samples::Runner::CrowdHazard>> _hazards;
};

// The command line's runner mode (nestwork --autoplay --scene runner): plays `tracks` tracks (0:
// every one), prints one line per track and the summary; returns 0 when every track was won, 1
// otherwise.
int RunRunnerAutoplay(engine::Engine& engine, int tracks);

}  // namespace Nestwork::Autoplay
