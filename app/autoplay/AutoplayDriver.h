#pragma once
// AutoplayDriver: what every automatic player of the app does the same way, whatever its game.
// A player derives from it and keeps only its game's planning (where to swipe, steer or walk).
//
//   - It counts the game controller's announcements, wins and losses during a run.
//   - It steps the engine one fixed frame at a time (AutoplayOptions::stepFrame or
//     engine.Step), until the level's time is up, the run is asked to quit or the game reports
//     the level lost; each of those is the level's failure.
//   - It waits: until a condition holds, for game seconds, for the player's pause.
//   - It starts a run: waits for a newly announced level and taps its level-start screen.
//   - It ends one: taps the win panel's next-level button after a look at the win screen.
//
// The first failure of a level is kept (and logged); every later step returns false at once, so
// a gesture or a wait in progress ends as soon as something has failed. Every gesture goes
// through the one injected finger (FingerDriver), which steps through Step().
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/core/Object.h"

namespace engine {
class Engine;
namespace ui {
class Button;
}
}  // namespace engine

namespace Nestwork::Autoplay {

class FingerDriver;

struct AutoplayOptions {
    int levels = 1;                  // levels to play, from the current one on
    float levelTimeLimit = 240.0f;   // seconds of game time a level may take, its load included
    float deltaTime = 1.0f / 60.0f;  // the fixed frame step
    // Steps one frame of dt seconds; empty: engine.Step(dt). A run that draws (a window, an
    // offscreen capture) passes its own, which polls events, steps and presents.
    std::function<void(engine::Engine&, float dt)> stepFrame;
    // Seconds of game time the player waits before each gesture (a tap, a swipe, a pick-up), as
    // a person looks before touching; 0: none. Pictures of a run use it so that phases last.
    float pauseSeconds = 0.0f;
};

// The interactable button whose click calls the game's NextLevel (the win panel's), or nullptr.
engine::ui::Button* FindNextLevelButton(engine::Engine& engine);

class AutoplayDriver {
public:
    AutoplayDriver(const AutoplayDriver&) = delete;
    AutoplayDriver& operator=(const AutoplayDriver&) = delete;

    // Frames stepped and game seconds played so far.
    long long Frames() const { return _frames; }
    double GameSeconds() const;

protected:
    AutoplayDriver(engine::Engine& engine, AutoplayOptions options);
    virtual ~AutoplayDriver();

    // Listens to the game controller from BeginRun to EndRun (or the player's end: the
    // controller may outlive it), counting what it announces.
    void BeginRun();
    void EndRun();
    int Announcements() const;
    int Wins() const;
    int Losses() const;

    // Opens a level: forgets the last level's failure and gives this one levelTimeLimit seconds
    // from now. Returns the game's 1-based level number (0 without a game controller).
    int BeginLevel();
    // Closes a level's report: won when `won`, or when the report says won and nothing failed
    // since; a lost level's report gets the failure ("stopped": the run was cut short without
    // one) and the game seconds of its run. `level` is remembered as the last level played.
    template <class Report>
    void EndLevel(Report& report, bool won, engine::Object* level) {
        report.won = won || (report.won && _failure.empty());
        if (!report.won) {
            report.failure = _failure.empty() ? "stopped" : _failure;
            report.gameSeconds = RunSeconds();
        }
        _lastLevel = level;
    }
    // Game seconds since the run of this level started (the tap on its start screen).
    float RunSeconds() const;

    // Waits until `activeLevel` gives a level other than _lastLevel and the game has announced
    // it; the first level may have been announced before the player began to listen, and then
    // its start screen showing (or its run started) will do. `what` names the wait.
    bool WaitForNewLevel(const std::function<engine::Object*()>& activeLevel, const std::string& what);
    // When the run has not started: the player's pause, a tap at `at` (screen pixels) and a wait
    // for the run to start (`what` names it). The level's run clock starts then.
    bool TapToStart(glm::vec2 at, const std::string& what);
    // Waits for the win panel's next-level button (`name`: "next-level", "next-track") and, after
    // a look at the win screen, taps it; taps again, up to `taps` times, while the game stays on
    // the same level. `pauseAtLeast`: seconds waited before each tap at the least (see TapButton).
    bool TapNextLevel(const std::string& name = "next-level", int taps = 1, float pauseAtLeast = 0.0f);
    // Taps the centre of a button's rectangle (screen pixels on the overlay canvas) after the
    // player's pause, or `pauseAtLeast` seconds when that is longer.
    bool TapButton(engine::ui::Button& button, float pauseAtLeast = 0.0f);

    // One frame; false once the level has failed (its time up, a quit, a loss reported).
    bool Step();
    // Steps until pred holds (checked before each frame); false when the level fails first.
    // `what` is named in the failure when the time runs out meanwhile.
    bool WaitUntil(const std::function<bool()>& pred, const std::string& what);
    // Waits `seconds` of game time (none: at once).
    bool WaitSeconds(float seconds);
    // Waits _options.pauseSeconds.
    bool Pause();
    // Records `why` as the level's failure unless one is recorded already; always false.
    bool Fail(const std::string& why);

    // Called after each frame stepped, before a reported loss is looked at: what the player's
    // report counts frame by frame.
    virtual void AfterFrame() {}
    // The failure recorded when the game reports the level lost.
    virtual std::string LossFailure() const;

    engine::Engine& _engine;
    AutoplayOptions _options;
    std::unique_ptr<FingerDriver> _finger;
    double _levelDeadline = 0.0;
    double _runStart = 0.0;
    std::string _waitingFor;  // named in the failure when the time runs out
    std::string _failure;
    engine::Ref<engine::Object> _lastLevel;  // the level root last played (EndLevel)

private:
    struct GameEvents;
    std::unique_ptr<GameEvents> _events;
    long long _frames = 0;
};

}  // namespace Nestwork::Autoplay
