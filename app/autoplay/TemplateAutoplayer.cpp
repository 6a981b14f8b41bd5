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

constexpr const char* kGoalTag = "AutoplayGoal";
constexpr float kReadWinScreenSeconds = 1.0f;

}  // namespace

struct TemplateAutoplayer::Events {
    engine::Ref<GameController> game;
    int wins = 0, losses = 0, loads = 0;
    std::vector<engine::ListenerId> ids;
};

TemplateAutoplayer::TemplateAutoplayer(engine::Engine& engine, AutoplayOptions options)
    : engine_(engine), options_(std::move(options)), events_(std::make_unique<Events>()) {
    finger_ = std::make_unique<FingerDriver>(engine_.GetSystem<engine::InputSystem>(), [this] { return Step(); });
}

TemplateAutoplayer::~TemplateAutoplayer() {
    if (GameController* game = events_->game.Get()) {
        game->OnGameWin.Remove(events_->ids[0]);
        game->OnGameLost.Remove(events_->ids[1]);
        game->OnNewLevelLoaded.Remove(events_->ids[2]);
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
        TemplateLevelReport r;
        r.failure = "the scene has no GameController or LevelManager to play";
        reports.push_back(r);
        if (onLevel) onLevel(r);
        return reports;
    }
    events_->game = game;
    events_->ids = {game->OnGameWin.Add([this] { ++events_->wins; }),
                    game->OnGameLost.Add([this] { ++events_->losses; }),
                    game->OnNewLevelLoaded.Add([this] { ++events_->loads; })};
    for (int i = 0; i < options_.levels; ++i) {
        TemplateLevelReport r = PlayLevel(i + 1 == options_.levels);
        reports.push_back(r);
        if (onLevel) onLevel(r);
        if (!r.won) break;
    }
    return reports;
}

TemplateLevelReport TemplateAutoplayer::PlayLevel(bool last) {
    TemplateLevelReport report;
    failure_.clear();
    deadline_ = engine_.Time().time + options_.levelTimeLimit;
    GameController* game = GameController::Instance();
    report.number = game ? game->Level() + 1 : 0;
    auto* startScreen = engine_.FindObjectOfType<TamberTemplate::UI::LevelStartUIController>();
    auto* curtain = TamberTemplate::UI::CurtainController::Instance();
    auto ready = [&] {
        return game->IsGameStarted() ||
               ((!startScreen || startScreen->IsActive()) && (!curtain || curtain->IsOpened()));
    };
    const double start = engine_.Time().time;
    bool ok = WaitUntil(ready, "the level to be loaded and its start screen shown");
    if (ok && !game->IsGameStarted()) {
        const glm::vec2 centre(engine_.Screen().width * 0.5f, engine_.Screen().height * 0.5f);
        ok = finger_->Tap(centre) && WaitUntil([&] { return game->IsGameStarted(); }, "the run to start after a tap");
    }
    const int wins = events_->wins, losses = events_->losses;
    while (ok && events_->wins == wins) {
        if (events_->losses != losses) {
            ok = Fail("the game reported the level lost");
            break;
        }
        std::vector<engine::GameObject*> goals = engine_.FindObjectsWithTag(kGoalTag);
        auto* runner = engine_.FindObjectOfType<TamberTemplate::Controllers::SimpleRunnerController>();
        auto* joystick = engine_.FindObjectOfType<TamberTemplate::Controllers::JoystickController>();
        auto* walker = engine_.FindObjectOfType<TamberTemplate::Controllers::IdleMovementController>();
        if (!walker) joystick = nullptr;  // a joystick with nothing to walk: the goals are tapped
        report.controller = runner ? "runner" : joystick ? "joystick" : "tap";
        if (goals.empty()) {
            if (finger_->IsDown()) finger_->Release();
            ok = Step();
            continue;
        }
        const glm::vec2 centre(engine_.Screen().width * 0.5f, engine_.Screen().height * 0.3f);
        if (runner) {
            // Hold one finger and keep it as far right of where it went down as the goal is right of
            // the runner, on screen.
            const float dx = ScreenOf(goals.front()->transform()->Position()).x -
                             ScreenOf(runner->transform()->Position()).x;
            if (!finger_->IsDown()) {
                finger_->Press(centre);
                ++report.gestures;
            }
            finger_->MoveTo({centre.x + std::clamp(dx, -200.0f, 200.0f), centre.y});
            ok = Step();
        } else if (joystick) {
            const glm::vec2 player = ScreenOf(walker->transform()->Position());
            const glm::vec2 goal = ScreenOf(goals.front()->transform()->Position());
            glm::vec2 way = goal - player;
            const float length = glm::length(way);
            // The joystick's centre is where the finger went down: down first, a frame, then away.
            if (!finger_->IsDown()) {
                finger_->Press(centre);
                ++report.gestures;
            } else {
                finger_->MoveTo(centre + (length > 1.0f ? way / length * 80.0f : glm::vec2(0.0f)));
            }

            ok = Step();
        } else {
            const glm::vec2 mid(engine_.Screen().width * 0.5f, engine_.Screen().height * 0.5f);
            std::sort(goals.begin(), goals.end(), [&](engine::GameObject* a, engine::GameObject* b) {
                return glm::length(ScreenOf(a->transform()->Position()) - mid) <
                       glm::length(ScreenOf(b->transform()->Position()) - mid);
            });
            ++report.gestures;
            ok = finger_->Tap(ScreenOf(goals.front()->transform()->Position())) && finger_->Wait(6);
        }
    }
    if (finger_->IsDown()) finger_->Release();
    report.gameSeconds = static_cast<float>(engine_.Time().time - start);
    if (ok && events_->wins != wins) report.won = last || TapNextLevel();
    if (!report.won) report.failure = failure_.empty() ? "stopped" : failure_;
    return report;
}

bool TemplateAutoplayer::TapNextLevel() {
    engine::ui::Button* next = nullptr;
    auto find = [&] {
        next = nullptr;
        for (engine::ui::Button* b : engine_.FindObjectsOfType<engine::ui::Button>()) {
            const auto& calls = b->onClick.PersistentCalls();
            if (b->IsInteractable() && std::any_of(calls.begin(), calls.end(), [](const engine::PersistentCall& c) {
                    return c.method == "NextLevel";
                })) {
                next = b;
                return true;
            }
        }
        return false;
    };
    if (!WaitUntil(find, "the next-level button of the win panel")) return false;
    const double until = engine_.Time().time + kReadWinScreenSeconds;
    if (!WaitUntil([&] { return engine_.Time().time >= until; }, "a look at the win screen")) return false;
    if (!find()) return Fail("the next-level button went away");
    engine::ui::RectTransform* rect = engine::ui::RectTransform::Of(*next->gameObject());
    if (!rect) return Fail("the next-level button has no rectangle");
    glm::vec3 centre(0.0f);
    for (const glm::vec3& c : rect->GetWorldCorners()) centre += c * 0.25f;
    return finger_->Tap(glm::vec2(centre));
}

bool TemplateAutoplayer::Step() {
    if (engine_.Application().quitRequested) return Fail("the game was asked to quit");
    if (engine_.Time().time > deadline_)
        return Fail(fmt::format("not won within {:.0f} s of game time", options_.levelTimeLimit));
    if (options_.stepFrame)
        options_.stepFrame(engine_, options_.deltaTime);
    else
        engine_.Step(options_.deltaTime);
    return true;
}

bool TemplateAutoplayer::WaitUntil(const std::function<bool()>& pred, const std::string& what) {
    while (!pred())
        if (!Step()) {
            failure_ += " (waiting for " + what + ")";
            return false;
        }
    return true;
}

bool TemplateAutoplayer::Fail(const std::string& why) {
    if (failure_.empty()) failure_ = why;
    return false;
}

glm::vec2 TemplateAutoplayer::ScreenOf(const glm::vec3& world) const {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return glm::vec2(engine_.Screen().width * 0.5f, engine_.Screen().height * 0.5f);
    return glm::vec2(camera->WorldToScreenPoint(world));
}

int RunTemplateAutoplay(engine::Engine& engine, int levels) {
    AutoplayOptions options;
    options.levels = std::max(1, levels);
    TemplateAutoplayer player(engine, options);
    const auto reports = player.Run([](const TemplateLevelReport& r) {
        std::printf("%s\n", TemplateAutoplayer::FormatReport(r).c_str());
        std::fflush(stdout);
    });
    const int won = static_cast<int>(std::count_if(reports.begin(), reports.end(), [](const auto& r) { return r.won; }));
    std::printf("summary: won %d of %d levels\n", won, options.levels);
    return won == options.levels ? 0 : 1;
}

}  // namespace Nestwork::Autoplay
