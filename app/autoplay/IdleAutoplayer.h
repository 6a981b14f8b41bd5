#pragma once
// IdleAutoplayer: plays the idle sample (scenes/idle.scene.json) through injected fingers only,
// as a person would: a tap on the level-start screen, then the floating joystick (a finger held
// down and moved off its first point) to walk to the money lying in the yard, and on into the
// deposit areas, standing in each until it has taken what the player carries, until every area
// of the yard is complete; then a tap on the next-level button.
//
// It reads the scene to decide (where the player, the pieces and the areas are, how far the
// joystick's knob reaches) but changes nothing in it itself. Screen x walks world x and screen
// y walks world z, so the camera plays no part in steering.
//
// Reports: one per area as it reaches its last stage (or is found complete at the run start)
// and one per yard; a yard is lost when it is not won within levelTimeLimit seconds of game
// time, or the player stops getting anywhere (a piece or an area it cannot reach, an area that
// takes nothing), and the report says what it was doing. The run stops after a lost yard.
// The frames, the waits, the start tap and the next-level tap are AutoplayDriver's.
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "app/autoplay/AutoplayDriver.h"
#include "engine/core/Object.h"

namespace engine {
class Engine;
class Transform;
}  // namespace engine
namespace ActionIdleMovement {
class DepositMoneyArea;
}

namespace Nestwork::Autoplay {

// The options of AutoplayOptions with the idle sample's defaults: levels 0 plays up to the last
// yard; a yard may take 300 s of game time, its load included. pauseSeconds is waited before the
// start tap and each visit of an area.
struct IdleAutoplayOptions : AutoplayOptions {
    IdleAutoplayOptions() {
        levels = 0;
        levelTimeLimit = 300.0f;
    }
};

struct IdleAreaReport {
    int level = 0;             // 1-based yard number
    std::string name;          // the area's object name
    int stages = 0;            // stages of the area
    float gameSeconds = 0.0f;  // from the run start to the last stage (0: complete at the start)
};

struct IdleLevelReport {
    int number = 0;  // 1-based yard number
    bool won = false;
    float gameSeconds = 0.0f;  // from the run start to the win (or the loss)
    int collected = 0;         // pieces picked up
    int paid = 0;              // pieces paid into areas
    int areas = 0;             // areas of the yard
    int areasComplete = 0;     // of them at their last stage
    std::string failure;       // why the yard was lost; empty when won
    bool last = false;         // the last yard of the run
};

class IdleAutoplayer : public AutoplayDriver {
public:
    IdleAutoplayer(engine::Engine& engine, IdleAutoplayOptions options);
    ~IdleAutoplayer() override;

    // Plays the yards (stops after a lost one); the callbacks hear each area and each yard.
    std::vector<IdleLevelReport> Run(const std::function<void(const IdleAreaReport&)>& onArea = {},
                                     const std::function<void(const IdleLevelReport&)>& onLevel = {});

    // "yard 1 area FenceArea complete: 3 stages at 21.4 s"
    static std::string FormatArea(const IdleAreaReport& report);
    // "yard 1 won in 60.2 s game time, 34 pieces collected, 31 paid" or "yard 1 lost: <why>"
    static std::string FormatLevel(const IdleLevelReport& report);
    // "summary: won W of N yards, A of B areas complete"
    static std::string FormatSummary(const std::vector<IdleLevelReport>& reports, int levels);

    // The app's --autoplay on the idle scene: plays, prints the reports, returns the exit
    // status (0 only when every yard was won). levels 0: up to the last yard. With a screenshot
    // path, the frames go through an offscreen window that writes frame `frames` (default 60)
    // and the player stops there; the yards then need not be finished.
    static int RunFromCommandLine(engine::Engine& engine, int levels, const std::string& screenshot,
                                  int frames);

private:
    IdleLevelReport PlayLevel(const std::function<bool()>& isLast,
                              const std::function<void(const IdleAreaReport&)>& onArea);
    bool StartRun(IdleLevelReport& report);
    bool PlayYard(IdleLevelReport& report);
    bool PayInto(ActionIdleMovement::DepositMoneyArea& area);
    bool CollectNearestMoney();
    bool WalkTo(const glm::vec3& target, float within, const std::string& what);

    // Counts the yard's money picked up and paid in, and reports each area as it completes.
    void AfterFrame() override;
    std::string LossFailure() const override;
    // The joystick's reach in screen pixels (a little short of its edge), or 0 without one.
    float KnobReachPixels() const;
    engine::Transform* Player() const;
    std::vector<ActionIdleMovement::DepositMoneyArea*> Areas() const;
    // Pieces a yard still needs before every area is complete.
    int MoneyStillNeeded() const;

    int _lastMoney = 0;
    IdleLevelReport* _current = nullptr;  // the yard being played, for the money counts
    std::vector<engine::Ref<ActionIdleMovement::DepositMoneyArea>> _reported;
    const std::function<void(const IdleAreaReport&)>* _onArea = nullptr;
};

}  // namespace Nestwork::Autoplay
