/*
 * Plays levels by driving the engine one frame at a time. Step is where frames are advanced;
 * WaitUntil calls it and the finger driver receives it as a callback, so a quit request and the
 * time limit are tested there. Run subscribes counters to the game's events, and PlayLevel
 * compares them with values noted at the start of play to see a win or a loss. Failures travel as
 * false, while the first reason stays in _failure until PlayLevel copies it into the report.
 */
#include "app/autoplay/TemplateAutoplayer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>

#include "app/autoplay/FingerDriver.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/events/BindableEvent.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "template/controllers/IdleMovementController.h"
#include "template/controllers/JoystickController.h"
#include "template/controllers/SimpleRunnerController.h"
#include "template/managers/GameController.h"
#include "template/managers/LevelManager.h"
#include "template/ui/CurtainController.h"
#include "template/ui/LevelStartUIController.h"

namespace Nestwork::Autoplay {
namespace {

using TamberTemplate::Managers::GameController;
using TamberTemplate::Managers::LevelManager;

constexpr const char* GOAL_TAG = "AutoplayGoal";
constexpr float READ_WIN_SCREEN_SECONDS = 1.0f;

}  // namespace

// Totals that only rise while Run is at work; PlayLevel looks for a change instead of resetting
// them.
struct TemplateAutoplayer::Events {
    engine::Ref<GameController> game;
    int wins = 0, losses = 0, loads = 0;
    std::vector<engine::ListenerId> ids;
};

TemplateAutoplayer::TemplateAutoplayer(engine::Engine& engine, AutoplayOptions options)
    : _engine(engine), _options(std::move(options)), _events(std::make_unique<Events>()) {
    // The callback captures this, as Run's listeners do, so the object must stay at one address
    // while they are in use.
    _finger = std::make_unique<FingerDriver>(_engine.GetSystem<engine::InputSystem>(), [this] { return Step(); });
}

TemplateAutoplayer::~TemplateAutoplayer() {
    // The listeners capture this and must not outlive it. When Run never subscribed, game is empty
    // and the ids are not indexed.
    if (GameController* game = _events->game.Get()) {
        game->OnGameWin.Remove(_events->ids[0]);
        game->OnGameLost.Remove(_events->ids[1]);
        game->OnNewLevelLoaded.Remove(_events->ids[2]);
    }
}

std::string TemplateAutoplayer::FormatReport(const TemplateLevelReport& r) {
    if (r.won)
        return fmt::format("level {} won in {:.1f} s game time with the {} controller, {} gestures", r.number,
                           r.gameSeconds, r.controller, r.gestures);
    return fmt::format("level {} lost: {}", r.number, r.failure);
}

std::vector<TemplateLevelReport> TemplateAutoplayer::Run(const std::function<void(const TemplateLevelReport&)>& onLevel) {
    std::vector<TemplateLevelReport> reports;
    GameController* game = GameController::Instance();
    if (!game || !LevelManager::Instance()) {
        // The number stays 0 and won stays false, so the missing managers show up as a lost level
        // with a reason.
        TemplateLevelReport r;
        r.failure = "the scene has no GameController or LevelManager to play";
        reports.push_back(r);
        if (onLevel) onLevel(r);
        return reports;
    }
    _events->game = game;
    // The order win, lost, loaded is fixed: the destructor removes the listeners by index.
    _events->ids = {game->OnGameWin.Add([this] { ++_events->wins; }),
                    game->OnGameLost.Add([this] { ++_events->losses; }),
                    game->OnNewLevelLoaded.Add([this] { ++_events->loads; })};
    for (int i = 0; i < _options.levels; ++i) {
        TemplateLevelReport r = PlayLevel(i + 1 == _options.levels);
        reports.push_back(r);
        if (onLevel) onLevel(r);
        if (!r.won) break;
    }
    return reports;
}

// Waits for the level, starts the run, then makes one gesture step per pass until a counter
// changes or a step fails. The caller must have subscribed the events first.
TemplateLevelReport TemplateAutoplayer::PlayLevel(bool last) {
    TemplateLevelReport report;
    _failure.clear();
    // One limit in game time covers loading, starting, playing and the tap on the next-level
    // button.
    _deadline = _engine.Time().time + _options.levelTimeLimit;
    GameController* game = GameController::Instance();
    report.number = game ? game->Level() + 1 : 0;
    auto* startScreen = _engine.FindObjectOfType<TamberTemplate::UI::LevelStartUIController>();
    auto* curtain = TamberTemplate::UI::CurtainController::Instance();
    // A start screen or curtain that the scene does not have counts as ready, and a run already
    // under way needs neither.
    auto ready = [&] {
        return game->IsGameStarted() ||
               ((!startScreen || startScreen->IsActive()) && (!curtain || curtain->IsOpened()));
    };
    // Taken before the wait, so the reported seconds include loading and the start tap, but not
    // the win screen.
    const double start = _engine.Time().time;
    bool ok = WaitUntil(ready, "the level to be loaded and its start screen shown");
    if (ok && !game->IsGameStarted()) {
        const glm::vec2 centre(_engine.Screen().width * 0.5f, _engine.Screen().height * 0.5f);
        ok = _finger->Tap(centre) && WaitUntil([&] { return game->IsGameStarted(); }, "the run to start after a tap");
    }
    // The baseline for this level: after two earlier wins the count is 2, and the loop runs until
    // it becomes 3.
    const int wins = _events->wins, losses = _events->losses;
    while (ok && _events->wins == wins) {
        if (_events->losses != losses) {
            ok = Fail("the game reported the level lost");
            break;
        }
        // Goals and controllers are looked up on every pass, since any frame may remove or replace
        // them.
        std::vector<engine::GameObject*> goals = _engine.FindObjectsWithTag(GOAL_TAG);
        auto* runner = _engine.FindObjectOfType<TamberTemplate::Controllers::SimpleRunnerController>();
        auto* joystick = _engine.FindObjectOfType<TamberTemplate::Controllers::JoystickController>();
        auto* walker = _engine.FindObjectOfType<TamberTemplate::Controllers::IdleMovementController>();
        if (!walker) joystick = nullptr;  // a joystick with nothing to walk: the goals are tapped
        report.controller = runner ? "runner" : joystick ? "joystick" : "tap";
        // With no goal to aim at, the finger is lifted and frames run until one appears, the level
        // ends or the time is up.
        if (goals.empty()) {
            if (_finger->IsDown()) _finger->Release();
            ok = Step();
            continue;
        }
        const glm::vec2 centre(_engine.Screen().width * 0.5f, _engine.Screen().height * 0.3f);
        if (runner) {
            // Hold one finger and keep it as far right of where it went down as the goal is right of
            // the runner, on screen.
            const float dx = ScreenOf(goals.front()->transform()->Position()).x -
                             ScreenOf(runner->transform()->Position()).x;
            if (!_finger->IsDown()) {
                _finger->Press(centre);
                ++report.gestures;
            }
            // With the goal at x 700 and the runner at 550, the finger sits 150 pixels right of
            // where it went down; a difference of 500 is held to 200.
            _finger->MoveTo({centre.x + std::clamp(dx, -200.0f, 200.0f), centre.y});
            ok = Step();
        } else if (joystick) {
            const glm::vec2 player = ScreenOf(walker->transform()->Position());
            const glm::vec2 goal = ScreenOf(goals.front()->transform()->Position());
            glm::vec2 way = goal - player;
            const float length = glm::length(way);
            // The joystick's centre is where the finger went down: down first, a frame, then away.
            if (!_finger->IsDown()) {
                _finger->Press(centre);
                ++report.gestures;
            } else {
                // The drag has a fixed length of 80 pixels: a way of (30, 40) has length 50 and
                // gives (48, 64). Within one pixel the finger returns to the centre, which also
                // avoids dividing by zero.
                _finger->MoveTo(centre + (length > 1.0f ? way / length * 80.0f : glm::vec2(0.0f)));
            }

            ok = Step();
        } else {
            const glm::vec2 mid(_engine.Screen().width * 0.5f, _engine.Screen().height * 0.5f);
            std::sort(goals.begin(), goals.end(), [&](engine::GameObject* a, engine::GameObject* b) {
                return glm::length(ScreenOf(a->transform()->Position()) - mid) <
                       glm::length(ScreenOf(b->transform()->Position()) - mid);
            });
            ++report.gestures;
            // One goal is tapped per pass. The short wait lets the game react before the goals are
            // listed again.
            ok = _finger->Tap(ScreenOf(goals.front()->transform()->Position())) && _finger->Wait(6);
        }
    }
    // A runner or joystick finger may still be held here, and it must be up before the next-level
    // button is tapped.
    if (_finger->IsDown()) _finger->Release();
    report.gameSeconds = static_cast<float>(_engine.Time().time - start);
    // Unless this is the last level, a win counts only if the next-level tap succeeds too;
    // otherwise the level is reported lost with that reason.
    if (ok && _events->wins != wins) report.won = last || TapNextLevel();
    // The fallback covers a step that returned false without recording a reason.
    if (!report.won) report.failure = _failure.empty() ? "stopped" : _failure;
    return report;
}

bool TemplateAutoplayer::TapNextLevel() {
    engine::ui::Button* next = nullptr;
    // Calling this also sets next, so each call refreshes the pointer used below.
    auto find = [&] { return (next = FindNextLevelButton(_engine)) != nullptr; };
    if (!WaitUntil(find, "the next-level button of the win panel")) return false;
    const double until = _engine.Time().time + READ_WIN_SCREEN_SECONDS;
    if (!WaitUntil([&] { return _engine.Time().time >= until; }, "a look at the win screen")) return false;
    // Searched again because the frames of the pause may have replaced or removed the button.
    if (!find()) return Fail("the next-level button went away");
    engine::ui::RectTransform* rect = engine::ui::RectTransform::Of(*next->gameObject());
    if (!rect) return Fail("the next-level button has no rectangle");
    glm::vec3 centre(0.0f);
    for (const glm::vec3& c : rect->GetWorldCorners()) centre += c * 0.25f;
    return _finger->Tap(glm::vec2(centre));
}

// Both limits are tested before the frame, so a false result means the engine was not advanced.
bool TemplateAutoplayer::Step() {
    if (_engine.Application().quitRequested) return Fail("the game was asked to quit");
    if (_engine.Time().time > _deadline)
        return Fail(fmt::format("not won within {:.0f} s of game time", _options.levelTimeLimit));
    if (_options.stepFrame)
        _options.stepFrame(_engine, _options.deltaTime);
    else
        _engine.Step(_options.deltaTime);
    return true;
}

// The condition is tested before any frame runs, so one that already holds costs no game time. On
// failure the awaited thing is added to the reason, as in "the game was asked to quit (waiting for
// the next-level button of the win panel)".
bool TemplateAutoplayer::WaitUntil(const std::function<bool()>& pred, const std::string& what) {
    while (!pred())
        if (!Step()) {
            _failure += " (waiting for " + what + ")";
            return false;
        }
    return true;
}

bool TemplateAutoplayer::Fail(const std::string& why) {
    // The first reason is kept, since later failures usually follow from it. PlayLevel clears it
    // for each level.
    if (_failure.empty()) _failure = why;
    return false;
}

glm::vec2 TemplateAutoplayer::ScreenOf(const glm::vec3& world) const {
    engine::Camera* camera = engine::Camera::Main();
    // Without a camera every point lands mid-screen, so the runner is steered straight and the
    // joystick stays centred.
    if (!camera) return glm::vec2(_engine.Screen().width * 0.5f, _engine.Screen().height * 0.5f);
    return glm::vec2(camera->WorldToScreenPoint(world));
}

int RunTemplateAutoplay(engine::Engine& engine, int levels) {
    AutoplayOptions options;
    // Zero or a negative count still plays one level.
    options.levels = std::max(1, levels);
    TemplateAutoplayer player(engine, options);
    const auto reports = player.Run([](const TemplateLevelReport& r) {
        std::printf("%s\n", TemplateAutoplayer::FormatReport(r).c_str());
        std::fflush(stdout);
    });
    const int won = static_cast<int>(std::count_if(reports.begin(), reports.end(), [](const auto& r) { return r.won; }));
    std::printf("summary: won %d of %d levels\n", won, options.levels);
    // Compared with the levels asked for, not those played: losing the third of five gives "won 2
    // of 5" and returns 1.
    return won == options.levels ? 0 : 1;
}

}  // namespace Nestwork::Autoplay
