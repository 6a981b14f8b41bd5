#include "app/autoplay/RunnerAutoplayer.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <glm/gtc/quaternion.hpp>

#include "app/autoplay/FingerDriver.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "samples/runner/Crowd.h"
#include "samples/runner/CrowdHazard.h"
#include "samples/runner/FinishLine.h"
#include "samples/runner/RunnerLevel.h"
#include "template/controllers/SimpleRunnerController.h"
#include "template/helper/DynamicObstacle.h"
#include "template/helper/OperatorGate.h"
#include "template/managers/GameController.h"
#include "template/managers/LevelManager.h"

namespace Nestwork::Autoplay {

using Samples::Runner::Crowd;
using Samples::Runner::CrowdHazard;
using Samples::Runner::RunnerLevel;
using TamberTemplate::Helper::DynamicObstacle;
using TamberTemplate::Helper::OperatorGate;
using TamberTemplate::Managers::GameController;
using TamberTemplate::Managers::LevelManager;

namespace {

constexpr float SIDE_SPEED = 8.0f;    // units per second the player steers sideways at most
constexpr float STEER_GAIN = 6.0f;    // per second: sideways speed per unit off the target
constexpr float PLACE_STEP = 0.1f;    // units between the places weighed
constexpr float SAMPLE_STEP = 0.03f;  // seconds between the looks at a hazard's path
constexpr float CROWD_HEIGHT = 0.9f;  // a hazard whose bottom is higher passes over the crowd
constexpr float MARGIN = 0.25f;      // kept between the crowd and a hazard
constexpr float GATE_MARGIN = 0.3f;   // kept between the crowd and the edge of its gate

// The sideways range of a crowd centred at x, kept on the track.
glm::vec2 CrowdSpan(float x, float halfWidth, float trackHalf) {
    // A crowd pushed against the edge keeps its width, so the overhang moves to the other side.
    // With x = 4, halfWidth = 1.5 and trackHalf = 5, the range 2.5 to 5.5 becomes 2 to 5.
    float lo = x - halfWidth, hi = x + halfWidth;
    if (lo < -trackHalf) {
        hi += -trackHalf - lo;
        lo = -trackHalf;
    }
    if (hi > trackHalf) {
        lo -= hi - trackHalf;
        hi = trackHalf;
    }
    // Matters for a crowd wider than the track: each shift then pushes the far side out again, and
    // this cuts the range back to the track itself.
    return {std::max(lo, -trackHalf), std::min(hi, trackHalf)};
}

// Length shared by two ranges, zero when they are apart: {-1, 2} and {1, 4} share 1.
float Overlap(glm::vec2 a, glm::vec2 b) {
    return std::max(0.0f, std::min(a.y, b.y) - std::max(a.x, b.x));
}

// A hazard as the player sees it: where it stands at a time, and how far it reaches.
struct HazardView {
    // Plain pointers are enough because ChooseTarget builds its views anew in each call and drops
    // them before the next frame.
    const DynamicObstacle* obstacle = nullptr;
    const engine::Collider* collider = nullptr;
    // Taken once when the view is built. The forecast moves a hazard sideways and up or down, but
    // keeps it at this depth.
    float z = 0.0f;
    float halfDepth = 0.0f;
    float halfWidth = 0.0f;
    float halfHeight = 0.0f;
    float centerY = 0.0f;

    glm::vec3 PositionAt(double time, double now) const {
        if (obstacle->movementType == DynamicObstacle::Types::Rotation && !obstacle->pingPong) {
            const float sign = obstacle->reversed ? -1.0f : 1.0f;
            const float angle =
                obstacle->angle + static_cast<float>(time - now) * obstacle->rotateSpeed * sign;
            const glm::quat q = glm::angleAxis(glm::radians(angle), glm::vec3(0, 0, 1));
            return obstacle->OrbitCenter() - (q * obstacle->orbitDirection) * obstacle->orbitDistance;
        }
        return obstacle->PositionAt(time);
    }
    // The hazard's sideways reach at a time, or an empty range when it is above the crowd.
    glm::vec2 ReachAt(double time, double now) const {
        const glm::vec3 p = PositionAt(time, now);
        if (p.y + centerY - halfHeight > CROWD_HEIGHT) return {1.0f, -1.0f};
        return {p.x - halfWidth - MARGIN, p.x + halfWidth + MARGIN};
    }
};

}  // namespace

RunnerAutoplayer::RunnerAutoplayer(engine::Engine& engine, AutoplayOptions options)
    : AutoplayDriver(engine, std::move(options)) {}

// Defined here because destroying the unique_ptr needs the full FingerDriver type, which the
// header only declares.
RunnerAutoplayer::~RunnerAutoplayer() = default;

std::string RunnerAutoplayer::FormatReport(const TrackReport& r) {
    if (r.won)
        return fmt::format(
            "track {} won in {:.1f} s game time: {} -> {} followers (peak {}, {} knocked off), {} coins "
            "earned",
            r.number, r.gameSeconds, r.startFollowers, r.finishFollowers, r.peakFollowers, r.knockedOff,
            r.money);
    return fmt::format("track {} lost: {}", r.number, r.failure);
}

// Takes the number of tracks set out for, not the number of reports, so a run of five that stops
// at a loss on the third reads "won 2 of 5".
std::string RunnerAutoplayer::FormatSummary(const std::vector<TrackReport>& reports, int tracks) {
    const auto won =
        std::count_if(reports.begin(), reports.end(), [](const TrackReport& r) { return r.won; });
    return fmt::format("summary: won {} of {} tracks", won, tracks);
}

// Works in whole followers: 7 through a division by 2 leaves 3. Factors and divisors of 1 or less
// change nothing, which also rules out dividing by zero, and a subtraction stops at zero. An
// operation without a case here is scored as leaving the count unchanged.
int RunnerAutoplayer::Outcome(int operation, int value, int count) {
    switch (static_cast<OperatorGate::Operations>(operation)) {
        case OperatorGate::Operations::Multiply:
            return value > 1 ? count * value : count;
        case OperatorGate::Operations::Division:
            return value > 1 ? count / value : count;
        case OperatorGate::Operations::Subtraction:
            return std::max(0, count - std::max(value, 0));
    }
    return count;
}

float RunnerAutoplayer::BestGatePlace(const std::vector<GateChoice>& gates, int count, float halfWidth,
                                      float trackHalf, float from) {
    float best = from;
    double bestScore = -1.0;
    const float lo = std::min(-trackHalf + halfWidth, 0.0f), hi = std::max(trackHalf - halfWidth, 0.0f);
    for (float x = lo; x <= hi + 1e-4f; x += PLACE_STEP) {
        const glm::vec2 span = CrowdSpan(x, halfWidth, trackHalf);
        const float width = std::max(span.y - span.x, 1e-3f);
        int through = 0;
        double score = 0.0;
        for (const GateChoice& g : gates) {
            const int share = static_cast<int>(std::lround(count * Overlap(span, {g.xMin, g.xMax}) / width));
            through += share;
            score += Outcome(g.operation, g.value, share);
        }
        score += std::max(0, count - through);
        // Equal outcomes: the place nearest the crowd now.
        score -= std::abs(x - from) * 1e-3;
        if (score > bestScore) {
            bestScore = score;
            best = x;
        }
    }
    return best;
}

// ---------------------------------------------------------------------------------------------
// The run.

std::vector<TrackReport> RunnerAutoplayer::Run(const std::function<void(const TrackReport&)>& onTrack) {
    std::vector<TrackReport> reports;
    BeginRun();
    int tracks = _options.levels;
    if (tracks <= 0) {
        LevelManager* levels = LevelManager::Instance();
        GameController* game = GameController::Instance();
        const int total = levels ? static_cast<int>(levels->Levels.size()) : 0;
        tracks = std::max(1, total - (game ? std::min(game->Level(), total - 1) : 0));
    }
    for (int i = 0; i < tracks; ++i) {
        TrackReport report = PlayTrack(i + 1 == tracks);
        reports.push_back(report);
        if (onTrack) onTrack(report);
        if (!report.won) break;
    }
    EndRun();
    _options.levels = tracks;
    return reports;
}

TrackReport RunnerAutoplayer::PlayTrack(bool last) {
    TrackReport report;
    report.number = BeginLevel();
    // The player taps again when a tap on the win panel went unnoticed.
    const bool won = StartRun(report) && RunTrack(report) && (last || TapNextLevel("next-track", 3));
    EndLevel(report, won, Level());
    return report;
}

bool RunnerAutoplayer::StartRun(TrackReport& report) {
    if (!WaitForNewLevel([this] { return Level(); }, "a runner track to be loaded and announced")) return false;
    report.number = GameController::Instance()->Level() + 1;
    if (!Level()->crowd || !Level()->runner) return Fail("the track has no crowd or runner to play");
    const glm::vec2 centre(_engine.Screen().width * 0.5f, _engine.Screen().height * 0.5f);
    if (!TapToStart(centre, "the run to start after a tap")) return false;
    report.startFollowers = Level()->crowd->Count();
    return true;
}

bool RunnerAutoplayer::RunTrack(TrackReport& report) {
    GameController* game = GameController::Instance();
    const int moneyBefore = game ? game->Money() : 0;
    const int wins = Wins();
    engine::Ref<RunnerLevel> level = Level();
    _waitingFor = "the finish line";
    while (Wins() == wins) {
        RunnerLevel* l = level.Get();
        if (!l) return Fail("the track went away during the run");
        Crowd* crowd = l->crowd.Get();
        auto* runner = l->runner.Get();
        if (!crowd || !runner) return Fail("the track lost its crowd or runner");
        report.peakFollowers = std::max(report.peakFollowers, crowd->Count());
        if (l->IsFinished()) {
            if (_finger->IsDown()) _finger->Release();
            if (report.finishFollowers == 0) report.finishFollowers = crowd->Count();
        } else {
            Steer(ChooseTarget(*l), runner->transform()->Position().x);
        }
        report.knockedOff = crowd->KnockedOff();
        if (!Step()) return false;
    }
    if (_finger->IsDown()) {
        _finger->Release();
        if (!Step()) return false;
    }
    report.gameSeconds = static_cast<float>(_engine.Time().time - _runStart);
    report.money = (game ? game->Money() : 0) - moneyBefore;
    report.won = true;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Where to steer: the gate rows and hazards ahead, the place the next gate row wants, and the
// place among those within reach where the hazards before it meet the fewest followers.

namespace {

// The crowd as the planner sees it in one frame.
struct CrowdView {
    glm::vec3 leader{0.0f};  // the runner's position
    int count = 1;           // followers (at least one)
    float trackHalf = 0.0f;  // half the track's width
    float halfWidth = 0.0f;  // half the crowd's sideways extent
    float front = 0.0f;      // z of the crowd's front (the leader included)
    float back = 0.0f;       // z of its back
    float speed = 0.1f;      // units per second forward
    double now = 0.0;        // game time
};

CrowdView ViewOf(RunnerLevel& level, double now) {
    Crowd& crowd = *level.crowd;
    auto& runner = *level.runner;
    CrowdView v;
    v.leader = runner.transform()->Position();
    v.count = std::max(crowd.Count(), 1);
    v.trackHalf = crowd.trackHalfWidth;
    v.halfWidth = crowd.FormationExtent(v.count).x + crowd.followerRadius;
    v.front = std::max(crowd.BoundsMax().z, v.leader.z);
    v.back = std::min(crowd.BoundsMin().z, v.leader.z);
    v.speed = std::max(runner.movementSpeed, 0.1f);
    v.now = now;
    return v;
}

// A row of gates, or hazards, at one z that the crowd has not wholly passed.
struct Event {
    float z = 0.0f;
    float halfDepth = 0.0f;
    std::vector<RunnerAutoplayer::GateChoice> gates;
    std::vector<HazardView> hazards;
};

// The event within a unit of z, widened to halfDepth; a new one when there is none.
Event& EventAt(std::vector<Event>& events, float z, float halfDepth) {
    for (Event& e : events)
        if (std::abs(e.z - z) < 1.0f) {
            e.halfDepth = std::max(e.halfDepth, halfDepth);
            return e;
        }
    events.push_back(Event{z, halfDepth, {}, {}});
    return events.back();
}

// As a search of the active objects would find them: gone or inactive ones are left out.
template <class T>
bool IsLive(const engine::Ref<T>& ref) {
    return ref && ref->gameObject()->ActiveInHierarchy();
}

// The gate rows and hazards whose far side is ahead of `back`, nearest first.
std::vector<Event> EventsAhead(const std::vector<engine::Ref<OperatorGate>>& gates,
                               const std::vector<engine::Ref<CrowdHazard>>& hazards, float back) {
    std::vector<Event> events;
    for (const engine::Ref<OperatorGate>& ref : gates) {
        if (!IsLive(ref)) continue;
        OperatorGate* gate = ref.Get();
        const engine::Collider* c = gate->GetComponent<engine::Collider>();
        if (!c) continue;
        const glm::vec3 centre = c->WorldCenter();
        const glm::vec3 half = c->ComputeWorldShape().halfExtents;
        if (centre.z + half.z < back - 0.3f) continue;
        EventAt(events, centre.z, half.z)
            .gates.push_back(
                {centre.x - half.x, centre.x + half.x, static_cast<int>(gate->Operator()), gate->Value()});
    }
    for (const engine::Ref<CrowdHazard>& ref : hazards) {
        if (!IsLive(ref)) continue;
        CrowdHazard* hazard = ref.Get();
        const DynamicObstacle* obstacle = hazard->GetComponent<DynamicObstacle>();
        const engine::Collider* c = hazard->GetComponent<engine::Collider>();
        if (!obstacle || !c) continue;
        const engine::Collider::WorldShape shape = c->ComputeWorldShape();
        HazardView v;
        v.obstacle = obstacle;
        v.collider = c;
        const glm::vec3 half =
            shape.kind == engine::Collider::ShapeKind::Sphere ? glm::vec3(shape.radius) : shape.halfExtents;
        // A turning hazard reaches as far as its largest half extent in any direction.
        const float reach = obstacle->lookAtOrbit ? std::max({half.x, half.y, half.z}) : half.x;
        v.halfWidth = reach;
        v.halfHeight = obstacle->lookAtOrbit ? reach : half.y;
        v.centerY = c->center.y;
        v.z = c->WorldCenter().z;
        v.halfDepth = half.z;
        if (v.z + v.halfDepth < back - 0.3f) continue;
        EventAt(events, v.z, v.halfDepth).hazards.push_back(v);
    }
    std::sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.z < b.z; });
    return events;
}

// Where the next gate row wants the crowd (the crowd's place when no row is ahead). A wide margin
// keeps stragglers (followers still running to their spots) out of the other gate.
float GatePreference(const std::vector<Event>& events, const CrowdView& crowd) {
    for (const Event& e : events)
        if (!e.gates.empty())
            return RunnerAutoplayer::BestGatePlace(e.gates, crowd.count, crowd.halfWidth * 1.15f + GATE_MARGIN,
                                                   crowd.trackHalf, crowd.leader.x);
    return crowd.leader.x;
}

// The crowd is weighed as a grid of BINS x BINS spots over its formation (an ellipse around the
// leader): columns sideways, rows front to back.
constexpr int BINS = 8;

// The time the crowd takes to pass one hazard event, and where that event's hazards reach.
struct Window {
    const Event* event;
    double enter, leave;
    double weight;
    // For each row of spots (front to back), the sideways ranges where some hazard reaches
    // that row at some moment of the window, merged and sorted.
    std::array<std::vector<glm::vec2>, BINS> blocked;
};

// Sorts ranges and merges the overlapping ones.
void MergeRanges(std::vector<glm::vec2>& ranges) {
    std::sort(ranges.begin(), ranges.end(), [](glm::vec2 p, glm::vec2 q) { return p.x < q.x; });
    size_t kept = 0;
    for (const glm::vec2 range : ranges) {
        if (kept > 0 && range.x <= ranges[kept - 1].y)
            ranges[kept - 1].y = std::max(ranges[kept - 1].y, range.y);
        else
            ranges[kept++] = range;
    }
    ranges.resize(kept);
}

// Where the hazards reach each row of spots at some moment the crowd passes them. It does not
// depend on the place weighed: found once per window, for every look at the hazards.
void FindBlockedRanges(Window& w, const CrowdView& crowd) {
    const float backOffset = crowd.back - crowd.leader.z, frontOffset = crowd.front - crowd.leader.z;
    const float centreOffset = (backOffset + frontOffset) * 0.5f,
                halfLength = (frontOffset - backOffset) * 0.5f;
    const double now = crowd.now;
    std::vector<double> looks;
    for (double t = w.enter; t <= w.leave + 1e-6; t += SAMPLE_STEP) looks.push_back(t);
    std::vector<glm::vec2> reaches;  // looks x hazards
    reaches.reserve(looks.size() * w.event->hazards.size());
    for (double t : looks)
        for (const HazardView& h : w.event->hazards) reaches.push_back(h.ReachAt(t, now));
    for (int j = 0; j < BINS; ++j) {
        const float b = (j + 0.5f) / BINS * 2.0f - 1.0f;
        const float offset = centreOffset + b * halfLength;
        std::vector<glm::vec2>& ranges = w.blocked[j];
        for (size_t k = 0; k < looks.size(); ++k) {
            const float z = crowd.leader.z + offset + crowd.speed * static_cast<float>(looks[k] - now);
            for (size_t n = 0; n < w.event->hazards.size(); ++n) {
                const HazardView& h = w.event->hazards[n];
                const glm::vec2 reach = reaches[k * w.event->hazards.size() + n];
                if (std::abs(z - h.z) > h.halfDepth + MARGIN || reach.x > reach.y) continue;
                ranges.push_back(reach);
            }
        }
        MergeRanges(ranges);
    }
}

// The hazard events before the next gate row, the nearest weighing most, each with the ranges
// its hazards block.
std::vector<Window> HazardWindows(const std::vector<Event>& events, const CrowdView& crowd) {
    std::vector<Window> windows;
    for (const Event& e : events) {
        if (!e.gates.empty()) break;
        const double enter = crowd.now + std::max(0.0f, (e.z - e.halfDepth - crowd.front - 0.3f) / crowd.speed);
        const double leave = crowd.now + std::max(0.0f, (e.z + e.halfDepth - crowd.back + 0.3f) / crowd.speed);
        windows.push_back({&e, enter, leave, windows.empty() ? 1.0 : 0.5, {}});
    }
    for (Window& w : windows) FindBlockedRanges(w, crowd);
    return windows;
}

// Whether u lies in one of the sorted, merged ranges.
bool IsBlocked(const std::vector<glm::vec2>& ranges, float u) {
    // The last range starting at or before u is the only one that can hold it.
    auto after = std::upper_bound(ranges.begin(), ranges.end(), u,
                                  [](float value, glm::vec2 range) { return value < range.x; });
    return after != ranges.begin() && u <= (after - 1)->y;
}

// The share of the formation's spots that some hazard of the window reaches, for the crowd's
// sideways range `span`.
double HitShare(const Window& w, glm::vec2 span) {
    int spots = 0, hit = 0;
    for (int i = 0; i < BINS; ++i)
        for (int j = 0; j < BINS; ++j) {
            const float a = (i + 0.5f) / BINS * 2.0f - 1.0f, b = (j + 0.5f) / BINS * 2.0f - 1.0f;
            if (a * a + b * b > 1.0f) continue;  // outside the formation's ellipse
            ++spots;
            const float u = (span.x + span.y) * 0.5f + a * (span.y - span.x) * 0.5f;
            hit += IsBlocked(w.blocked[j], u) ? 1 : 0;
        }
    return spots > 0 ? static_cast<double>(hit) / spots : 0.0;
}

// The place, reachable before the first hazard, where the hazards meet the fewest followers;
// of places equally safe, the one nearest `preferred`.
float SafestPlace(const std::vector<Window>& windows, const CrowdView& crowd, float preferred) {
    const float reachable = SIDE_SPEED * static_cast<float>(windows.front().enter - crowd.now) + 0.3f;
    const float lo = std::min(-crowd.trackHalf + crowd.halfWidth, 0.0f),
                hi = std::max(crowd.trackHalf - crowd.halfWidth, 0.0f);
    float best = crowd.leader.x;
    double bestCost = 1e9;
    for (float x = lo; x <= hi + 1e-4f; x += PLACE_STEP) {
        const glm::vec2 span = CrowdSpan(x, crowd.halfWidth, crowd.trackHalf);
        double cost = 0.0;
        for (const Window& w : windows) cost += w.weight * HitShare(w, span);
        // Out of reach before the first hazard: as bad as meeting it.
        if (std::abs(x - crowd.leader.x) > reachable) cost += 10.0;
        cost += std::abs(x - preferred) * 1e-3;
        if (cost < bestCost) {
            bestCost = cost;
            best = x;
        }
    }
    return best;
}

}  // namespace

void RunnerAutoplayer::FindSights(RunnerLevel& level) {
    if (_sightsOf.Get() == &level) return;
    _sightsOf = &level;
    _gates.clear();
    _hazards.clear();
    for (OperatorGate* gate : level.GetComponentsInChildren<OperatorGate>(true)) _gates.emplace_back(gate);
    for (CrowdHazard* hazard : level.GetComponentsInChildren<CrowdHazard>(true)) _hazards.emplace_back(hazard);
}

float RunnerAutoplayer::ChooseTarget(RunnerLevel& level) {
    FindSights(level);
    const CrowdView crowd = ViewOf(level, _engine.Time().time);
    const std::vector<Event> events = EventsAhead(_gates, _hazards, crowd.back);
    if (events.empty()) return 0.0f;
    // The next gate row gives the preference among places of equal safety.
    const float preferred = GatePreference(events, crowd);
    if (events.front().hazards.empty()) return preferred;
    // Hazards next (every one before the next gate row): the reachable place where the hazards,
    // moving as their settings say, meet the fewest followers while the crowd runs past them. A
    // spot of the crowd is lost when, at some moment, it lies within a hazard's reach.
    return SafestPlace(HazardWindows(events, crowd), crowd, preferred);
}

void RunnerAutoplayer::Steer(float targetX, float runnerX) {
    const float width = static_cast<float>(_engine.Screen().width);
    const float height = static_cast<float>(_engine.Screen().height);
    const RunnerLevel* level = Level();
    const float sensitivity =
        level && level->runner ? std::max(std::abs(level->runner->sensitivity), 1e-3f) : 1.0f;
    if (!_finger->IsDown()) {
        _finger->Press(glm::vec2(width * 0.5f, height * 0.3f));
        return;
    }
    const float side = std::clamp((targetX - runnerX) * STEER_GAIN, -SIDE_SPEED, SIDE_SPEED);
    // The runner moves by pixels x sensitivity x frame time: side units per second need
    // side / sensitivity pixels a frame.
    const float dx = side / sensitivity;
    glm::vec2 at = _finger->Position() + glm::vec2(dx, 0.0f);
    if (at.x < width * 0.05f || at.x > width * 0.95f) {
        _finger->Release();  // off the edge soon: lift, and touch down again at the middle
        return;
    }
    _finger->MoveTo(at);
}

std::string RunnerAutoplayer::LossFailure() const {
    const RunnerLevel* level = Level();
    const float z = level && level->runner ? level->runner->transform()->Position().z : 0.0f;
    return fmt::format("the game reported the track as lost (the crowd was gone at z = {:.1f})", z);
}

RunnerLevel* RunnerAutoplayer::Level() const {
    // Looked up on each call, because the active level changes between tracks; the result can be
    // null and callers check it.
    LevelManager* levels = LevelManager::Instance();
    return levels ? levels->ActiveLevelController<RunnerLevel>() : nullptr;
}

int RunRunnerAutoplay(engine::Engine& engine, int tracks) {
    AutoplayOptions options;
    options.levels = tracks;
    RunnerAutoplayer player(engine, options);
    const std::vector<TrackReport> reports = player.Run([](const TrackReport& r) {
        std::printf("%s\n", RunnerAutoplayer::FormatReport(r).c_str());
        // Flushed per track, so progress shows at once even when the output goes to a file or
        // pipe.
        std::fflush(stdout);
    });
    // Read after Run, which has by then replaced a request for 0 with the real number.
    const int played = player.Tracks();
    std::printf("%s\n", RunnerAutoplayer::FormatSummary(reports, played).c_str());
    // Comparing the sizes catches a run that ended early: a loss on the third of five tracks
    // leaves three reports.
    const bool allWon =
        static_cast<int>(reports.size()) == played &&
        std::all_of(reports.begin(), reports.end(), [](const TrackReport& r) { return r.won; });
    return allWon ? 0 : 1;
}

}  // namespace Nestwork::Autoplay
