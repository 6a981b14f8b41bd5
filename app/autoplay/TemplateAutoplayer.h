#pragma once
// TemplateAutoplayer: the automatic player of a game made with scripts/new-game (and of any
// scene on the template's level flow whose level says what to aim at). It plays through
// injected fingers only: a tap to start the run, then, every frame until the game reports a win
// or a loss, a gesture towards the level's goal — the active object tagged "AutoplayGoal" — by the
// controller the level's player has:
//   runner   (SimpleRunnerController)  one held finger that steers the runner's x towards the goal's
//   joystick (IdleMovementController and a JoystickController)  one held finger dragged from the
//                                       screen centre towards the goal
//   tap      (neither)                 a tap on each goal, nearest the centre first
// After a win it taps the win panel's next-level button when more levels are to be played.
// A level is lost when it is not won within `levelTimeLimit` seconds of game time.
//
// That tag is the game's automatic-player hook: a level template marks what wins it.
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "app/autoplay/Autoplayer.h"

namespace Nestwork::Autoplay {

struct TemplateLevelReport {
    int number = 0;
    bool won = false;
    float gameSeconds = 0.0f;
    int gestures = 0;
    std::string controller;  // "runner", "joystick" or "tap"
    std::string failure;
};

class TemplateAutoplayer {
public:
    TemplateAutoplayer(engine::Engine& engine, AutoplayOptions options);
    ~TemplateAutoplayer();
    TemplateAutoplayer(const TemplateAutoplayer&) = delete;
    TemplateAutoplayer& operator=(const TemplateAutoplayer&) = delete;

    // Plays options.levels levels (stops after a lost one).
    std::vector<TemplateLevelReport> Run(const std::function<void(const TemplateLevelReport&)>& onLevel = {});

    // "level K won in T s game time with the runner controller, G gestures" / "level K lost: why".
    static std::string FormatReport(const TemplateLevelReport& report);

private:
    struct Events;
    TemplateLevelReport PlayLevel(bool last);
    bool Step();
    bool WaitUntil(const std::function<bool()>& pred, const std::string& what);
    bool Fail(const std::string& why);
    bool TapNextLevel();
    glm::vec2 ScreenOf(const glm::vec3& world) const;

    engine::Engine& _engine;
    AutoplayOptions _options;
    std::unique_ptr<FingerDriver> _finger;
    std::unique_ptr<Events> _events;
    double _deadline = 0.0;
    std::string _failure;
};

// --autoplay on such a scene: plays `levels` levels (0: one), prints a line per level and a
// summary; 0 when every level was won, else 1.
int RunTemplateAutoplay(engine::Engine& engine, int levels);

}  // namespace Nestwork::Autoplay
