/*
 * Runs the frame loop that automatic players share. Waiting comes down to WaitUntil, which tests a
 * condition and calls Step until it holds; the finger is handed the same Step as a callback, so
 * its gestures meet the same deadline, quit and loss checks. A recorded _failure stops Step, and
 * the false it returns travels up through the callers. BeginLevel has to run before a level's
 * first step, since it clears that failure and moves the deadline. GameEvents holds the counters
 * raised by the game's notifications, which callers compare with values taken earlier.
 */
#include "app/autoplay/AutoplayDriver.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "app/autoplay/FingerDriver.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/events/Notification.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "template/managers/GameController.h"
#include "template/managers/LevelManager.h"
#include "template/ui/CurtainController.h"
#include "template/ui/LevelStartUIController.h"

namespace Nestwork::Autoplay {

using TamberTemplate::Managers::GameController;
using TamberTemplate::Managers::LevelManager;

namespace {

// Game seconds between the win screen and the tap on its next button (the screen ignores taps
// in its first moments, so that one double tap cannot pass two screens).
constexpr float READ_WIN_SCREEN_SECONDS = 0.6f;

}  // namespace

// Recognises the button by the method name among its persistent calls, so a handler added at run
// time would not be found. The first interactable match wins.
engine::ui::Button* FindNextLevelButton(engine::Engine& engine) {
    for (engine::ui::Button* b : engine.FindObjectsOfType<engine::ui::Button>()) {
        const auto& calls = b->onClick.PersistentCalls();
        if (b->IsInteractable() && std::any_of(calls.begin(), calls.end(), [](const engine::PersistentCall& c) {
                return c.method == "NextLevel";
            }))
            return b;
    }
    return nullptr;
}

// The notifications of the game controller that the player counts.
struct AutoplayDriver::GameEvents {
    // Empties when the controller is destroyed, which tells EndRun that there is nothing left to
    // unsubscribe from.
    engine::Ref<GameController> game;
    // The counts are not reset by BeginRun: readers take a value first and look for a rise, so
    // only differences matter.
    int announcements = 0;
    int wins = 0;
    int losses = 0;
    // EndRun removes by index, so this order must stay the one in which BeginRun subscribes.
    std::array<engine::ListenerId, 3> ids{};  // announcement, win, loss
};

AutoplayDriver::AutoplayDriver(engine::Engine& engine, AutoplayOptions options)
    : _engine(engine), _options(std::move(options)), _events(std::make_unique<GameEvents>()) {
    _finger =
        std::make_unique<FingerDriver>(_engine.GetSystem<engine::InputSystem>(), [this] { return Step(); });
}

AutoplayDriver::~AutoplayDriver() {
    // The listeners hold a raw pointer to *_events, so they must be gone before the members are
    // destroyed.
    EndRun();
}

double AutoplayDriver::GameSeconds() const {
    return _engine.Time().time;
}

// ---------------------------------------------------------------------------------------------
// The game's notifications.

void AutoplayDriver::BeginRun() {
    // Drops earlier subscriptions first; otherwise a second call would count each notification
    // twice.
    EndRun();
    // The listeners capture the heap object rather than the driver, and its address stays the same
    // for the driver's whole life.
    GameEvents* events = _events.get();
    events->game = GameController::Instance();
    if (GameController* game = events->game.Get())
        events->ids = {game->OnNewLevelLoaded.Add([events] { ++events->announcements; }),
                       game->OnGameWin.Add([events] { ++events->wins; }),
                       game->OnGameLost.Add([events] { ++events->losses; })};
}

void AutoplayDriver::EndRun() {
    if (GameController* game = _events->game.Get()) {
        game->OnNewLevelLoaded.Remove(_events->ids[0]);
        game->OnGameWin.Remove(_events->ids[1]);
        game->OnGameLost.Remove(_events->ids[2]);
    }
    // With the reference empty, a repeated EndRun, such as the destructor's after a finished run,
    // does nothing.
    _events->game = nullptr;
}

int AutoplayDriver::Announcements() const {
    return _events->announcements;
}

int AutoplayDriver::Wins() const {
    return _events->wins;
}

int AutoplayDriver::Losses() const {
    return _events->losses;
}

std::string AutoplayDriver::LossFailure() const {
    return "the game reported the level as lost";
}

// ---------------------------------------------------------------------------------------------
// A level's start and end.

int AutoplayDriver::BeginLevel() {
    // Step refuses to run while a failure is recorded, so the old one has to go before the new
    // level can advance at all.
    _failure.clear();
    // Counted in game time: a level opened at 100 s with the default limit of 240 fails at the
    // first step tried after 340 s.
    _levelDeadline = _engine.Time().time + _options.levelTimeLimit;
    GameController* game = GameController::Instance();
    return game ? game->Level() + 1 : 0;
}

float AutoplayDriver::RunSeconds() const {
    // Subtracted in double and narrowed afterwards, so a late start time costs no precision.
    return static_cast<float>(_engine.Time().time - _runStart);
}

bool AutoplayDriver::WaitForNewLevel(const std::function<engine::Object*()>& activeLevel,
                                     const std::string& what) {
    GameController* game = GameController::Instance();
    if (!game || !LevelManager::Instance()) return Fail("the scene has no GameController or LevelManager to play");
    // Taken before the wait, so that an announcement made during it shows as a rise.
    const int announced = Announcements();
    auto* startScreen = _engine.FindObjectOfType<TamberTemplate::UI::LevelStartUIController>();
    auto* curtain = TamberTemplate::UI::CurtainController::Instance();
    auto isAnnounced = [&] {
        engine::Object* level = activeLevel();
        // The old level may still be the active one while the next loads; it is turned down here
        // whatever has been announced.
        if (!level || level == _lastLevel.Get()) return false;
        if (Announcements() > announced) return true;
        // The first level may have been announced before the player began to listen.
        return !_lastLevel && (game->IsGameStarted() ||
                               (startScreen && startScreen->IsActive() && (!curtain || curtain->IsOpened())));
    };
    return WaitUntil(isAnnounced, what);
}

bool AutoplayDriver::TapToStart(glm::vec2 at, const std::string& what) {
    GameController* game = GameController::Instance();
    if (!game) return Fail("the scene has no GameController to play");
    // A run already under way needs no tap; its clock then starts at this call.
    if (!game->IsGameStarted()) {
        if (!Pause() || !_finger->Tap(at)) return false;
        if (!WaitUntil([&] { return game->IsGameStarted(); }, what)) return false;
    }
    // Set only once the game is seen to have started, so the pause and the tap do not count as
    // playing time.
    _runStart = _engine.Time().time;
    return true;
}

bool AutoplayDriver::TapNextLevel(const std::string& name, int taps, float pauseAtLeast) {
    engine::ui::Button* next = nullptr;
    // The condition also stores what it finds, so `next` is the button seen in the last test and
    // not null once the wait succeeds.
    if (!WaitUntil([&] { return (next = FindNextLevelButton(_engine)) != nullptr; },
                   "the " + name + " button of the win panel"))
        return false;
    GameController* game = GameController::Instance();
    const int level = game ? game->Level() : 0;
    // Frames pass in the waits below and the panel may be destroyed in them; the raw pointer could
    // not tell.
    const engine::Ref<engine::ui::Button> ref(next);
    for (int tap = 0; tap < taps; ++tap) {
        // A player reads the win screen before tapping on, and taps again if a tap went unnoticed.
        if (!WaitSeconds(READ_WIN_SCREEN_SECONDS)) return false;
        if (!ref) return Fail("the " + name + " button went away");
        // This pause comes on top of the win screen's 0.6 s: with pauseSeconds at 0.5 and no
        // minimum, a tap comes about 1.1 s after the button was found.
        if (!TapButton(*ref, pauseAtLeast)) return false;
        // With a single tap allowed, the answer is not checked. With more, a changed level number
        // is the sign that the tap was taken.
        if (taps == 1 || !game || game->Level() != level) return true;
    }
    return Fail(fmt::format("the {} button did not answer {} taps", name, taps));
}

bool AutoplayDriver::TapButton(engine::ui::Button& button, float pauseAtLeast) {
    engine::ui::RectTransform* rect = engine::ui::RectTransform::Of(*button.gameObject());
    if (!rect) return Fail(fmt::format("button {} has no rectangle", button.gameObject()->Name()));
    glm::vec3 centre(0.0f);
    // The mean of the four corners: (0,0), (0,100), (200,100) and (200,0) give (100,50). It holds
    // for a rotated rectangle too.
    for (const glm::vec3& c : rect->GetWorldCorners()) centre += c * 0.25f;
    return WaitSeconds(std::max(_options.pauseSeconds, pauseAtLeast)) && _finger->Tap(glm::vec2(centre));
}

// ---------------------------------------------------------------------------------------------
// Frames and waiting.

bool AutoplayDriver::Fail(const std::string& why) {
    // What fails later in the same level is often a consequence of the first failure, so only that
    // one is kept and logged.
    if (_failure.empty()) {
        _failure = why;
        engine::Log::Error(fmt::format("Autoplay: {}", why));
    }
    return false;
}

bool AutoplayDriver::Step() {
    if (!_failure.empty()) return false;
    // Looked at before the frame, so a level out of time does not advance any further.
    if (_engine.Time().time > _levelDeadline)
        return Fail(fmt::format("not won within {:.0f} s of game time (still waiting for {})",
                                _options.levelTimeLimit, _waitingFor.empty() ? "nothing" : _waitingFor));
    if (_engine.Application().quitRequested) {
        // Set directly and not through Fail, so a requested quit is not logged as an error.
        _failure = "the run was asked to quit";
        return false;
    }
    // Compared again after the frame, so that a loss from an earlier level does not fail this one.
    const int losses = Losses();
    if (_options.stepFrame)
        _options.stepFrame(_engine, _options.deltaTime);
    else
        _engine.Step(_options.deltaTime);
    ++_frames;
    // Runs before the loss is looked at, so the losing frame still enters the player's counts.
    AfterFrame();
    if (Losses() > losses) return Fail(LossFailure());
    return true;
}

bool AutoplayDriver::WaitUntil(const std::function<bool()>& pred, const std::string& what) {
    _waitingFor = what;
    // A condition that already holds costs no frame. When Step fails, the condition is not tested
    // again, even if that last frame fulfilled it.
    while (!pred())
        if (!Step()) return false;
    return true;
}

bool AutoplayDriver::WaitSeconds(float seconds) {
    if (seconds <= 0.0f) return true;
    // 0.6 s takes about 36 frames of 1/60 s when game time advances by the full step.
    const double until = _engine.Time().time + seconds;
    return WaitUntil([&] { return _engine.Time().time >= until; }, fmt::format("{:.1f} s to pass", seconds));
}

bool AutoplayDriver::Pause() {
    return WaitSeconds(_options.pauseSeconds);
}

}  // namespace Nestwork::Autoplay
