/*
 * Plays the idle yards with one injected finger: it walks the player onto money by dragging the
 * joystick, carries the pieces to the unfinished areas and goes on until the game counts a win.
 * Run calls PlayLevel for each yard, which starts it and then alternates between collecting and
 * paying in. All movement goes through WalkTo. Meanwhile AfterFrame watches the money and the
 * areas and writes into the report that _current points to, so the counting works only between
 * StartRun setting that pointer and PlayLevel clearing it. A wait that stalls fails the yard, and
 * a lost yard ends the run.
 */
#include "app/autoplay/IdleAutoplayer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>

#include "app/autoplay/FingerDriver.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/OffscreenCapture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "samples/idle/YardLevel.h"
#include "template/controllers/JoystickController.h"
#include "template/idle/CollectableMoney.h"
#include "template/idle/DepositMoneyArea.h"
#include "template/idle/IdleLevelEndController.h"
#include "template/idle/MoneyStack.h"
#include "template/managers/GameController.h"
#include "template/managers/LevelManager.h"
#include "template/managers/LevelMoneySource.h"

namespace Nestwork::Autoplay {

using ActionIdleMovement::CollectableMoney;
using ActionIdleMovement::DepositMoneyArea;
using ActionIdleMovement::MoneyStack;
using TamberTemplate::Managers::GameController;
using TamberTemplate::Managers::LevelManager;

namespace {

constexpr int CARRY_LIMIT = 30;         // pieces carried before the player goes to pay them in
constexpr float STALL_SECONDS = 3.0f;   // game seconds without getting closer (or paying) that fail a yard
constexpr float PIECE_REACH = 0.25f;    // world units from a piece's centre at which it is surely taken
constexpr float AREA_REACH = 0.4f;      // world units from an area's deposit point to stand at
constexpr float SLOW_DOWN_RANGE = 1.2f;  // world units from the goal within which the knob is eased back

// Height is left out, so a target above or below the player's pivot can still be reached.
float GroundDistance(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// Pieces an area still takes before its last stage.
int StillNeeded(const DepositMoneyArea& area) {
    if (area.IsMaxLevel()) return 0;
    int need = area.RequiredMoneyToNextLevel();
    // The last stage has no next one to pay for, so its price is skipped. With 4 stages and the
    // area at stage 1, the sum is what stage 1 still requires plus the price of stage 2; stage 3
    // adds nothing.
    for (int k = area.CurrentLevel() + 1; k + 1 < static_cast<int>(area.levels.size()); ++k)
        need += area.levels[k].priceToNextLevel;
    return need;
}

}  // namespace

IdleAutoplayer::IdleAutoplayer(engine::Engine& engine, IdleAutoplayOptions options)
    : AutoplayDriver(engine, std::move(options)) {}

IdleAutoplayer::~IdleAutoplayer() = default;

// ---------------------------------------------------------------------------------------------
// Reports.

std::string IdleAutoplayer::FormatArea(const IdleAreaReport& r) {
    // Zero seconds is the mark StartRun gives to areas that were complete before the run began;
    // AfterFrame passes the run's clock instead.
    if (r.gameSeconds <= 0.0f)
        return fmt::format("yard {} area {} complete: {} stages (already at the start)", r.level, r.name,
                           r.stages);
    return fmt::format("yard {} area {} complete: {} stages at {:.1f} s", r.level, r.name, r.stages,
                       r.gameSeconds);
}

std::string IdleAutoplayer::FormatLevel(const IdleLevelReport& r) {
    if (r.won)
        return fmt::format("yard {} won in {:.1f} s game time, {} pieces collected, {} paid", r.number,
                           r.gameSeconds, r.collected, r.paid);
    return fmt::format("yard {} lost: {}", r.number, r.failure);
}

// The yards are counted against the number asked for, the areas only over yards that were played:
// losing the first of 3 yards prints "won 0 of 3 yards" with the areas of that one yard.
std::string IdleAutoplayer::FormatSummary(const std::vector<IdleLevelReport>& reports, int levels) {
    int won = 0, areas = 0, complete = 0;
    for (const IdleLevelReport& r : reports) {
        won += r.won ? 1 : 0;
        areas += r.areas;
        complete += r.areasComplete;
    }
    return fmt::format("summary: won {} of {} yards, {} of {} areas complete", won, levels, complete, areas);
}

// Returns the process exit code. With a screenshot path it tells whether the picture was written,
// whatever became of the yards; otherwise it is 0 only when every yard asked for was won. A level
// count of 0 or less plays on to the last yard.
int IdleAutoplayer::RunFromCommandLine(engine::Engine& engine, int levels, const std::string& screenshot,
                                       int frames) {
    IdleAutoplayOptions options;
    options.levels = levels;
    std::unique_ptr<engine::platform::OffscreenCapture> capture;
    if (!screenshot.empty()) {
        engine::platform::ScreenshotOptions shot;
        shot.path = screenshot;
        shot.frames = frames > 0 ? frames : 60;
        capture = std::make_unique<engine::platform::OffscreenCapture>(engine, shot);
        if (!capture->IsOpen()) return 1;
        // The capture steps the engine in place of the driver's own frame, and asks the
        // application to quit once it is done, which stops the player. The lambda holds a bare
        // pointer, so the capture has to outlive the player; it does, being declared before it.
        options.stepFrame = [c = capture.get()](engine::Engine& e, float dt) {
            c->StepFrame(dt);
            if (c->Done()) e.Application().quitRequested = true;
        };
    }
    IdleAutoplayer player(engine, options);
    const bool quiet = capture != nullptr;  // a picture, not a play-through: no reports
    const std::vector<IdleLevelReport> reports = player.Run(
        [quiet](const IdleAreaReport& r) {
            if (!quiet) std::printf("%s\n", FormatArea(r).c_str());
            std::fflush(stdout);
        },
        [quiet](const IdleLevelReport& r) {
            if (!quiet) std::printf("%s\n", FormatLevel(r).c_str());
            std::fflush(stdout);
        });
    // The play may end before the frame to be captured, for example on an early loss, so the
    // remaining frames are stepped here without a player.
    if (capture) {
        while (!capture->Done()) capture->StepFrame(options.deltaTime);
        if (!capture->Written()) return 1;
        std::printf("screenshot: %s (frame %d)\n", screenshot.c_str(), capture->CaptureFrame());
        return 0;
    }
    // Without a count the yards played stand in for the total, so a run that wins one yard and
    // loses the next reads "won 1 of 2".
    const int played = levels > 0 ? levels : static_cast<int>(reports.size());
    std::printf("%s\n", FormatSummary(reports, std::max(played, 1)).c_str());
    // The size check matters when a count was given: a run that stopped early must not pass just
    // because the yards it did play were won.
    const bool allWon =
        !reports.empty() && (levels <= 0 || static_cast<int>(reports.size()) == levels) &&
        std::all_of(reports.begin(), reports.end(), [](const IdleLevelReport& r) { return r.won; });
    return allWon ? 0 : 1;
}

// ---------------------------------------------------------------------------------------------
// The run.

std::vector<IdleLevelReport> IdleAutoplayer::Run(const std::function<void(const IdleAreaReport&)>& onArea,
                                                 const std::function<void(const IdleLevelReport&)>& onLevel) {
    std::vector<IdleLevelReport> reports;
    engine::Ref<GameController> game = GameController::Instance();
    LevelManager* levelManager = LevelManager::Instance();
    // Nothing can be played without both managers, so the caller gets a single lost report,
    // through the callback too, instead of an empty list.
    if (!game || !levelManager) {
        IdleLevelReport r;
        r.failure = "the scene has no GameController or LevelManager to play";
        reports.push_back(r);
        if (onLevel) onLevel(r);
        return reports;
    }
    BeginRun();
    // With no count the loop has no bound of its own; it ends at the break below, on a lost yard
    // or on the last one.
    for (int i = 0; _options.levels <= 0 || i < _options.levels; ++i) {
        // Without a count, the yards up to the sample's last one (known once the first is loaded).
        auto isLast = [&, i] {
            if (_options.levels > 0) return i + 1 == _options.levels;
            LevelManager* manager = LevelManager::Instance();
            GameController* g = GameController::Instance();
            // Level() counts from 0, so with 3 yards the last has Level() 2, and 2 + 1 >= 3. A
            // missing manager also counts as last, which ends the run.
            return !manager || !g || g->Level() + 1 >= manager->NumberOfTotalLevels();
        };
        IdleLevelReport report = PlayLevel(isLast, onArea);
        reports.push_back(report);
        if (onLevel) onLevel(report);
        if (!report.won || report.last) break;
    }
    EndRun();
    return reports;
}

// isLast is a function rather than a flag because the number of yards may be unknown until this
// one is loaded; it is asked only after the yard has been played.
IdleLevelReport IdleAutoplayer::PlayLevel(const std::function<bool()>& isLast,
                                          const std::function<void(const IdleAreaReport&)>& onArea) {
    IdleLevelReport report;
    report.number = BeginLevel();
    // The entries refer to areas of the previous yard, and onArea is kept by address, valid only
    // during this call.
    _reported.clear();
    _onArea = &onArea;
    bool won = StartRun(report) && PlayYard(report);
    // Counted before the next yard replaces this one.
    for (DepositMoneyArea* a : Areas()) {
        ++report.areas;
        report.areasComplete += a->IsMaxLevel() ? 1 : 0;
    }
    report.last = isLast();
    // The win screen ignores taps in its first moments (a double tap must not pass two screens):
    // the player pauses at least as long again before the tap.
    won = won && (report.last || TapNextLevel("next-level", 1, 0.6f));
    LevelManager* levels = LevelManager::Instance();
    EndLevel(report, won, levels ? levels->ActiveLevelController() : nullptr);
    // _current points at the local report, so it must be cleared before returning or the next
    // frame would write to a dead object.
    _current = nullptr;
    _onArea = nullptr;
    return report;
}

// Waits for the yard, taps it into motion and sets up the counting. No frame passes between
// setting _current and listing the finished areas, so AfterFrame cannot report one of them first
// with a time.
bool IdleAutoplayer::StartRun(IdleLevelReport& report) {
    auto activeYard = [] {
        LevelManager* levels = LevelManager::Instance();
        return levels ? levels->ActiveLevelController<Samples::Idle::YardLevel>() : nullptr;
    };
    if (!WaitForNewLevel(activeYard, "the yard to be loaded and announced")) return false;
    report.number = GameController::Instance()->Level() + 1;
    const glm::vec2 at(_engine.Screen().width * 0.5f, _engine.Screen().height * 0.45f);
    if (!TapToStart(at, "the run to start after a tap on the start screen")) return false;
    // Taken as the baseline before counting begins, so money the player already had does not show
    // up as collected.
    if (auto* money = TamberTemplate::Managers::LevelMoneySource::Request()) _lastMoney = money->LevelMoney();
    _current = &report;  // from here on the frames count this yard's money and areas
    // Areas finished in an earlier launch are reported at once.
    for (DepositMoneyArea* a : Areas())
        if (a->IsMaxLevel()) {
            // Remembering the area here keeps AfterFrame from reporting it a second time.
            _reported.emplace_back(a);
            if (_onArea && *_onArea)
                (*_onArea)(
                    {report.number, a->gameObject()->Name(), static_cast<int>(a->levels.size()), 0.0f});
        }
    return true;
}

// Each round looks at the yard afresh and does one thing: fetch one piece or make one payment
// trip. The win is noticed by the win count rising above its value at the start, so it also ends
// the loop when it arrives during a walk.
bool IdleAutoplayer::PlayYard(IdleLevelReport& report) {
    const int winsAtStart = Wins();
    while (Wins() == winsAtStart) {
        std::vector<DepositMoneyArea*> open;
        for (DepositMoneyArea* a : Areas())
            if (!a->IsMaxLevel()) open.push_back(a);
        if (open.empty()) {
            if (!WaitUntil([&] { return Wins() > winsAtStart; }, "the win once every area is complete"))
                return false;
            break;
        }
        MoneyStack* stack = MoneyStack::Instance();
        if (!stack) return Fail("the player has no MoneyStack");
        // Pieces already on their way onto the stack count: they cannot be lost any more.
        const int carried = stack->NumberOfMoney();
        // Areas are served in the order of the level-end controller's list, one at a time, so the
        // money is not spread over several half-paid ones.
        DepositMoneyArea* area = open.front();
        const std::vector<CollectableMoney*> pieces = _engine.FindObjectsOfType<CollectableMoney>();
        const int lying = static_cast<int>(std::count_if(
            pieces.begin(), pieces.end(), [](CollectableMoney* m) { return !m->IsCollected(); }));
        // An area needing 12 is visited once 12 pieces are carried; one needing 50 is paid in
        // trips of about 30, because of CARRY_LIMIT.
        const bool enough =
            carried >= StillNeeded(*area) || carried >= MoneyStillNeeded() || carried >= CARRY_LIMIT;
        // With nothing left on the ground a smaller load is paid in too, since waiting would not
        // make it grow. An empty stack never goes to pay.
        if (carried > 0 && (enough || lying == 0)) {
            if (!PayInto(*area)) return false;
        } else if (!CollectNearestMoney()) {
            return false;
        }
    }
    report.won = true;
    report.gameSeconds = static_cast<float>(_engine.Time().time - _runStart);
    return true;
}

bool IdleAutoplayer::PayInto(DepositMoneyArea& area) {
    // Frames run during the walk and the payment, and the area could be destroyed in one of them;
    // the Ref and the copied name stay usable then.
    engine::Ref<DepositMoneyArea> ref = &area;
    const std::string name = area.gameObject()->Name();
    const glm::vec3 spot = area.origin ? area.origin->Position() : area.transform()->Position();
    if (!Pause()) return false;
    if (!WalkTo(spot, AREA_REACH, name)) return false;
    MoneyStack* stack = MoneyStack::Instance();
    int carried = stack ? stack->NumberOfMoney() : 0;
    double changedAt = _engine.Time().time;
    _waitingFor = name + " to take the money carried";
    // Ends when the area is complete or gone, or when the stack is empty. An area left unfinished
    // is no failure: PlayYard sees it still open and collects more. The stall clock restarts at
    // each change in the number carried, so a long payment passes as long as pieces keep moving.
    while (ref && !ref->IsMaxLevel() && stack && stack->NumberOfMoney() > 0) {
        if (!Step()) return false;
        if (stack->NumberOfMoney() != carried) {
            carried = stack->NumberOfMoney();
            changedAt = _engine.Time().time;
        } else if (_engine.Time().time - changedAt > STALL_SECONDS) {
            return Fail(fmt::format("{} takes no money from the player standing in it", name));
        }
    }
    return true;
}

bool IdleAutoplayer::CollectNearestMoney() {
    engine::Transform* player = Player();
    if (!player) return Fail("the yard has no player");
    CollectableMoney* nearest = nullptr;
    float best = 0.0f;
    for (CollectableMoney* m : _engine.FindObjectsOfType<CollectableMoney>()) {
        if (m->IsCollected()) continue;
        const float d = GroundDistance(m->transform()->Position(), player->Position());
        if (!nearest || d < best) {
            nearest = m;
            best = d;
        }
    }
    if (!nearest) return WaitSeconds(0.25f);  // every piece is taken: new ones come back soon
    // A picked-up piece may be destroyed, so from here on an emptied Ref counts as taken, just
    // like IsCollected().
    engine::Ref<CollectableMoney> piece = nearest;
    if (!WalkTo(nearest->transform()->Position(), PIECE_REACH,
                "a piece of money at " + fmt::format("({:.1f}, {:.1f})", nearest->transform()->Position().x,
                                                     nearest->transform()->Position().z)))
        return false;
    // Walked onto it: the pick-up comes with the next physics step.
    for (int i = 0; i < 30 && piece && !piece->IsCollected(); ++i)
        if (!Step()) return false;
    // Still there after up to 30 frames: failing here stops PlayYard from choosing the same
    // nearest piece forever.
    if (piece && !piece->IsCollected())
        return Fail(
            fmt::format("the piece {} is not picked up with the player on it", piece->gameObject()->Name()));
    return true;
}

// Holds the finger down for the whole walk and steers anew each frame from the player's current
// position. Returns true at once, without touching the screen, when the player is already within
// range.
bool IdleAutoplayer::WalkTo(const glm::vec3& target, float within, const std::string& what) {
    engine::Ref<engine::Transform> player = Player();
    if (!player) return Fail("the yard has no player");
    const float reach = KnobReachPixels();
    if (reach <= 0.0f) return Fail("the scene has no joystick to walk with");
    // A player that disappears reads as distance 0, which ends the walk loop instead of reading a
    // dead transform.
    auto distance = [&] { return player ? GroundDistance(player->Position(), target) : 0.0f; };
    if (distance() <= within) return true;
    _waitingFor = "the player to reach " + what;
    const glm::vec2 base(_engine.Screen().width * 0.5f, _engine.Screen().height * 0.35f);
    _finger->Press(base);
    if (!_finger->Wait()) return false;
    float best = distance();
    double progressAt = _engine.Time().time;
    while (player && distance() > within) {
        const glm::vec3 p = player->Position();
        const glm::vec2 toGo(target.x - p.x, target.z - p.z);
        const float left = glm::length(toGo);
        // The push shrinks with the distance so the player does not overshoot: at 0.6 units it is
        // 0.6 / 1.2 = half the reach. Below 0.3 units it stays at a quarter, so the player keeps
        // moving.
        const float ease = std::clamp(left / SLOW_DOWN_RANGE, 0.25f, 1.0f);
        // World x and z map straight to screen x and y. The division is sound because the loop
        // runs only while the distance is above `within`, which is positive for both callers.
        _finger->MoveTo(base + toGo / left * (reach * ease));
        if (!_finger->Wait()) return false;
        // Only a gain of more than 0.01 over the best distance counts, so jitter against an
        // obstacle does not keep resetting the stall clock. Slow progress still adds up, as best
        // stays put until it is beaten by that much.
        if (distance() < best - 0.01f) {
            best = distance();
            progressAt = _engine.Time().time;
        } else if (_engine.Time().time - progressAt > STALL_SECONDS) {
            _finger->Release();
            return Fail(fmt::format("the player gets no closer than {:.2f} to {}", best, what));
        }
    }
    _finger->Release();
    return _finger->Wait();
}

// ---------------------------------------------------------------------------------------------
// Frames and the scene.

void IdleAutoplayer::AfterFrame() {
    // Frames before the run has started, such as those of loading, are not counted.
    if (!_current) return;
    if (auto* money = TamberTemplate::Managers::LevelMoneySource::Request()) {
        const int now = money->LevelMoney();
        // Money is read as a net change per frame: from 5 to 8 adds 3 collected, from 8 to 6 adds
        // 2 paid. A gain and a payment within the same frame partly cancel out.
        if (now > _lastMoney) _current->collected += now - _lastMoney;
        if (now < _lastMoney) _current->paid += _lastMoney - now;
        _lastMoney = now;
    }
    for (DepositMoneyArea* a : Areas()) {
        if (!a->IsMaxLevel()) continue;
        if (std::any_of(_reported.begin(), _reported.end(), [a](const auto& r) { return r.Get() == a; }))
            continue;
        _reported.emplace_back(a);
        if (_onArea && *_onArea)
            (*_onArea)({_current->number, a->gameObject()->Name(), static_cast<int>(a->levels.size()),
                        RunSeconds()});
    }
}

std::string IdleAutoplayer::LossFailure() const {
    return "the game reported the yard as lost";
}

// How far the finger may be dragged from where it pressed, in screen pixels; 0 when there is no
// joystick, which WalkTo turns into a failure.
float IdleAutoplayer::KnobReachPixels() const {
    auto* joystick = TamberTemplate::Controllers::JoystickController::Instance();
    engine::ui::RectTransform* centre = joystick ? joystick->center.Get() : nullptr;
    if (!centre) return 0.0f;
    const engine::ui::Canvas* canvas = centre->RootCanvas();
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    // maximumRange is applied as a fraction of the centre's width, and the canvas scale turns that
    // into pixels. A range of 0.5, a width of 200 and a scale of 2 give 200, of which 95% is 190.
    return 0.95f * joystick->maximumRange * centre->Size().x * scale;
}

engine::Transform* IdleAutoplayer::Player() const {
    LevelManager* levels = LevelManager::Instance();
    auto* yard = levels ? levels->ActiveLevelController<Samples::Idle::YardLevel>() : nullptr;
    return yard ? yard->player.Get() : nullptr;
}

// Keeps the controller's order and leaves out emptied references. Without a controller the list is
// empty, and PlayYard then simply waits for the win.
std::vector<DepositMoneyArea*> IdleAutoplayer::Areas() const {
    std::vector<DepositMoneyArea*> out;
    auto* end = ActionIdleMovement::IdleLevelEndController::Instance();
    if (!end) return out;
    for (const auto& ref : end->areas)
        if (DepositMoneyArea* a = ref.Get()) out.push_back(a);
    return out;
}

// Complete areas add 0, so this is what the whole yard still takes.
int IdleAutoplayer::MoneyStillNeeded() const {
    int need = 0;
    for (DepositMoneyArea* a : Areas()) need += StillNeeded(*a);
    return need;
}

}  // namespace Nestwork::Autoplay
