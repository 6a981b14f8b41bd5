/*
 * Plays levels from start to finish with touches alone. Run opens the listening and calls
 * PlayLevel for each level; that chains the phases (start and shopping, swiping cradles to the
 * vehicle, opening boxes and placing products, passing the win screen) and stops at the first one
 * that returns false, whose reason ends up in the report. YardPlanner and DropPlanner choose what
 * to move and where, and PickPoint turns a world position into a pixel that the game's own picker
 * accepts. Frames pass in nearly every step and can destroy scene objects, so what is needed after
 * a wait is held in a Ref.
 */
#include "app/autoplay/Autoplayer.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "app/autoplay/DropPlanner.h"
#include "app/autoplay/FingerDriver.h"
#include "app/autoplay/StoreShopper.h"
#include "app/autoplay/YardPlanner.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/DragTranslateAlongPlane.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SelectByFinger.h"
#include "engine/input/Selectable.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Button.h"
#include "game/gameplay/Cradle.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/Product.h"
#include "game/gameplay/ProductBox.h"
#include "game/ui/UINodeHolder.h"
#include "template/controllers/CameraController.h"
#include "template/managers/GameController.h"
#include "template/managers/LevelManager.h"

namespace Nestwork::Autoplay {

using TamberTemplate::Managers::GameController;
using TamberTemplate::Managers::LevelManager;

namespace {

constexpr float SWIPE_LENGTH = 160.0f;  // pixels
constexpr int DRAG_HOLD_FRAMES = 6;      // frames the finger rests over the spot before lifting
// Bounds how fast a product is carried: a way of 2 units takes about 5 frames.
constexpr float DRAG_STEP = 0.4f;       // world units the finger carries a product per frame
constexpr int MAX_PLACEMENT_TRIES = 4;
constexpr int MAX_IDLE_SWIPES = 3;  // swipes in a row that move nothing before giving up

}  // namespace

Autoplayer::Autoplayer(engine::Engine& engine, AutoplayOptions options)
    : AutoplayDriver(engine, std::move(options)) {
    // The base constructor has already made _finger, which the shopper borrows. Through the hooks
    // its waits and failures go through this driver, so shopping counts against the level's
    // deadline and a failure there ends the level.
    _shopper = std::make_unique<StoreShopper>(
        _engine, *_finger,
        StoreShopper::Hooks{[this](const std::function<bool()>& pred, const std::string& what) {
                                return WaitUntil(pred, what);
                            },
                            [this](const std::string& why) { return Fail(why); },
                            [this] { return Pause(); }});
}

Autoplayer::~Autoplayer() = default;

// ---------------------------------------------------------------------------------------------
// Reports.

std::string Autoplayer::FormatReport(const LevelReport& r) {
    // With nothing bought, both the label and the list come out empty and the line ends after the
    // stumbles. A lost level gives only its number and reason.
    if (r.won)
        return fmt::format("level {} won in {:.1f} s game time, {} swipes, {} stumbles{}{}", r.number,
                           r.gameSeconds, r.swipes, r.stumbles, r.bought.empty() ? "" : ", bought ",
                           fmt::join(r.bought, ", "));
    return fmt::format("level {} lost: {}", r.number, r.failure);
}

std::string Autoplayer::FormatSummary(const std::vector<LevelReport>& reports, int levels) {
    const auto won =
        std::count_if(reports.begin(), reports.end(), [](const LevelReport& r) { return r.won; });
    // Measured against the levels asked for, not those reported: a run of 5 that stops at a lost
    // third level reads "won 2 of 5 levels".
    return fmt::format("summary: won {} of {} levels", won, levels);
}

// ---------------------------------------------------------------------------------------------
// The run.

std::vector<LevelReport> Autoplayer::Run(const std::function<void(const LevelReport&)>& onLevel) {
    std::vector<LevelReport> reports;
    BeginRun();
    for (int i = 0; i < _options.levels; ++i) {
        // The flag marks the final level, which is left on its win screen: for 3 levels it is true
        // at i = 2.
        LevelReport report = PlayLevel(i + 1 == _options.levels);
        reports.push_back(report);
        // Called as soon as a level ends, before the next begins, so progress can be shown during
        // a long run.
        if (onLevel) onLevel(report);
        // After a loss the game has not moved on to a next level, so there is none to wait for. A
        // loss can therefore only be the last report.
        if (!report.won) break;
    }
    EndRun();
    return reports;
}

LevelReport Autoplayer::PlayLevel(bool last) {
    LevelReport report;
    report.number = BeginLevel();
    _stumbles = 0;
    // Emptied before StartRun because AfterFrame runs in its waits too and would go on counting
    // the previous level's cradles. Both lists must keep the same length.
    _watched.clear();
    _wasStumbling.clear();

    // If the next-level tap fails after PassLevel has marked the report as won, `won` is false and
    // a failure is recorded, so EndLevel turns the level into a lost one.
    const bool won = StartRun(report) && PlayVehiclePhase(report) && PlayHousePhase(report) &&
                     PassLevel(report) && (last || TapNextLevel());
    report.stumbles = _stumbles;
    EndLevel(report, won, Level());
    return report;
}

bool Autoplayer::StartRun(LevelReport& report) {
    if (!WaitForNewLevel([this] { return Level(); }, "the level to be loaded and announced")) return false;
    GameController* game = GameController::Instance();
    // Read again because BeginLevel took the number before the wait for the new level. That wait
    // fails without a controller, so `game` is not checked here.
    report.number = game->Level() + 1;
    // Shopping belongs to the time before the run; when it has already started, the step is
    // skipped.
    if (!game->IsGameStarted() && !_shopper->Shop(report.bought)) return false;
    if (!TapToStart(StartTapSpot(), "the run to start after a tap on the level-start screen")) return false;
    for (Cradle* c : LiveCradles()) _watched.emplace_back(c);
    // AfterFrame uses one index for both lists, so this one gets an entry per watched cradle
    // before another frame is stepped.
    _wasStumbling.assign(_watched.size(), false);
    return true;
}

glm::vec2 Autoplayer::StartTapSpot() const {
    // The level-start screen waits for a new touch: tap where nothing can be picked.
    const int width = _engine.Screen().width, height = _engine.Screen().height;
    // Fractions of the screen, in order of preference: on a 1000 by 2000 screen the first is (500,
    // 1900). The centre comes last and is used even if something can be picked there.
    const std::array<glm::vec2, 5> spots{
        glm::vec2(width * 0.5f, height * 0.95f), glm::vec2(width * 0.1f, height * 0.95f),
        glm::vec2(width * 0.9f, height * 0.95f), glm::vec2(width * 0.5f, height * 0.05f),
        glm::vec2(width * 0.5f, height * 0.5f)};
    auto* picker = Picker();
    for (glm::vec2 s : spots)
        if (!picker || !picker->PickSelectable(s)) return s;
    return spots.back();
}

// ---------------------------------------------------------------------------------------------
// Vehicle phase: swipe cradles whose way to the vehicle is clear until every box is carried.

bool Autoplayer::PlayVehiclePhase(LevelReport& report) {
    // Swipes are aimed by projecting world points to the screen, which would be off if the camera
    // were still moving.
    if (!WaitForCamera()) return false;
    GameManager* manager = GameManager::Instance();
    if (!manager) return Fail("the scene has no GameManager");
    // `blind` adds up over the whole phase, while `idle` goes back to 0 as soon as a swipe has an
    // effect.
    int blind = 0, idle = 0;
    while (manager->State() != GameState::House) {
        std::vector<Cradle*> cradles = LiveCradles();
        // Nothing is left to swipe, but the boxes may still be on their way; the game changes the
        // state by itself.
        if (cradles.empty())
            return WaitUntil([&] { return manager->State() == GameState::House; },
                             "the workers to carry every box into the house");
        // Held by reference across the frames waited: a collected cradle is destroyed meanwhile.
        const std::vector<engine::Ref<Cradle>> waiting(cradles.begin(), cradles.end());
        if (!WaitUntil(
                [&] {
                    return std::none_of(waiting.begin(), waiting.end(), [](const engine::Ref<Cradle>& c) {
                        return c && (c->IsMoving() || c->IsStumbling());
                    });
                },
                "the cradles to come to rest"))
            return false;
        // Fetched anew because the pointers from before the wait may belong to destroyed cradles.
        // If none is left, the loop goes round to the wait for the house phase.
        cradles = LiveCradles();
        if (cradles.empty()) continue;
        std::optional<SlideChoice> choice = YardPlanner::Choose(cradles);
        if (!choice) {
            // No way looks clear: try the cradles in turn, as a person would, a few times.
            if (blind >= 2 * static_cast<int>(cradles.size())) {
                std::string names;
                for (Cradle* c : cradles) names += (names.empty() ? "" : ", ") + c->gameObject()->Name();
                return Fail(fmt::format("no cradle can reach the vehicle ({} blocked)", names));
            }
            // Takes every cradle forward first, then every one backward: with 3 cradles, tries 0
            // to 2 use direction 1, tries 3 to 5 use -1, and the seventh fails above.
            choice = SlideChoice{cradles[blind % cradles.size()], (blind / cradles.size()) % 2 == 0 ? 1 : -1,
                                 0.0f};
            ++blind;
        }
        Cradle* cradle = choice->cradle;
        engine::Ref<Cradle> ref = cradle;
        if (!SwipeCradle(*cradle, choice->direction)) return false;
        ++report.swipes;
        // A cradle that is still there, at rest and with its plate enabled did not react. A
        // disabled plate means that it was collected, which counts as progress.
        if (ref && !ref->IsMoving() && ref->PlateCollider() && ref->PlateCollider()->IsEnabled()) {
            if (++idle >= MAX_IDLE_SWIPES)
                return Fail(fmt::format("swipes on {} do not move it", cradle->gameObject()->Name()));
            continue;
        }
        idle = 0;
        if (ref && !WaitForSlideEnd(*ref)) return false;
    }
    return true;
}

bool Autoplayer::SwipeCradle(Cradle& cradle, int direction) {
    engine::BoxCollider* plate = cradle.PlateCollider();
    if (!plate) return Fail(fmt::format("{} has no plate to touch", cradle.gameObject()->Name()));
    const glm::vec3 p = cradle.transform()->Position();
    // The slide axis as seen on screen, found by projecting the cradle's position and a point one
    // unit ahead of it. For (400,300) and (430,340) this is (30,40), which gives a swipe of
    // (96,128) pixels, or the opposite for direction -1.
    const glm::vec2 along = ScreenOf(p + cradle.transform()->Forward()) - ScreenOf(p);
    // An axis with almost no length on screen has no usable direction, and normalising it below
    // would divide by nearly zero.
    if (glm::length(along) < 1e-3f)
        return Fail(fmt::format("{} slides straight at the camera", cradle.gameObject()->Name()));
    glm::vec2 from;
    if (!PickPoint(cradle.GetComponent<engine::Selectable>(), plate->WorldCenter(), 0.5f, from))
        return Fail(fmt::format("{} cannot be touched on screen", cradle.gameObject()->Name()));
    return Pause() &&
           _finger->Swipe(from, glm::normalize(along) * (SWIPE_LENGTH * static_cast<float>(direction)));
}

bool Autoplayer::WaitForSlideEnd(Cradle& cradle) {
    engine::Ref<Cradle> ref = &cradle;
    // Copied now, since the cradle may be destroyed while the wait still needs its name.
    const std::string name = cradle.gameObject()->Name();
    return WaitUntil(
        [&] {
            // A destroyed cradle has been collected, so the wait is over. The same goes for one
            // whose plate is gone or disabled; otherwise it must have stopped both moving and
            // stumbling.
            if (!ref) return true;
            engine::BoxCollider* plate = ref->PlateCollider();
            const bool collected = !plate || !plate->IsEnabled();
            return collected || (!ref->IsMoving() && !ref->IsStumbling());
        },
        name + " to reach the vehicle or spring back");
}

// ---------------------------------------------------------------------------------------------
// House phase: open every box, then carry each product into one of its rooms.

bool Autoplayer::PlayHousePhase(LevelReport&) {
    GameManager* manager = GameManager::Instance();
    if (!WaitUntil([&] { return manager->State() == GameState::House; }, "the house phase")) return false;
    // The view may change with the phase, and the boxes can only be aimed at once it has settled.
    if (!WaitForCamera() || !TapBoxes()) return false;
    // An opened box goes away (or out of the active scene): watched by reference, not searched for
    // every frame.
    std::vector<engine::Ref<ProductBox>> closed;
    // Collected after the taps, so boxes already gone are not listed. Without a level the list is
    // empty, the wait passes at once and the check further down reports it.
    if (LevelController* opening = Level())
        for (ProductBox* box : opening->GetComponentsInChildren<ProductBox>()) closed.emplace_back(box);
    if (!WaitUntil(
            [&] {
                return std::none_of(closed.begin(), closed.end(), [](const engine::Ref<ProductBox>& box) {
                    return box && box->gameObject()->ActiveInHierarchy();
                });
            },
            "every box to open"))
        return false;
    if (!WaitSeconds(1.0f)) return false;  // the products jump out and settle
    LevelController* level = Level();
    if (!level) return Fail("the level went away in the house phase");

    DropPlanner planner(*level);
    std::vector<engine::Ref<Product>> products;
    for (Product* p : level->GetComponentsInChildren<Product>()) {
        products.emplace_back(p);
        // Products that already count where they lie keep their place; the planner has to know
        // before it gives out the first spot.
        if (p->IsGrounded() && p->IsInCorrectRoom()) planner.Occupy(*p);
    }
    // The products with the fewest rooms to go to first (a legendary one fits anywhere: last), as
    // a person fills the tight rooms before the one that takes anything.
    std::stable_sort(products.begin(), products.end(), [](const engine::Ref<Product>& a, const engine::Ref<Product>& b) {
        // Room counts of 1, 3, 1, 2 end up as 1, 1, 2, 3, and the stable sort leaves equal ones in
        // the level's order.
        return a && b && a->TargetRooms().size() < b->TargetRooms().size();
    });
    for (auto& ref : products) {
        Product* p = ref.Get();
        // Tested when its turn comes, since earlier drags took many frames in which a product may
        // have gone or come to rest in a right room.
        if (!p || (p->IsGrounded() && p->IsInCorrectRoom())) continue;
        if (!PlaceProduct(*p, planner)) return false;
    }
    return true;
}

bool Autoplayer::TapBoxes() {
    LevelController* level = Level();
    if (!level) return Fail("no level is loaded in the house phase");
    for (ProductBox* box : level->GetComponentsInChildren<ProductBox>()) {
        engine::Ref<ProductBox> ref = box;
        // Allows three taps: on the fourth round a box still closed fails the level. The reference
        // is tested first because a box may go away on opening.
        for (int tries = 0; ref && !ref->IsBoxOpened(); ++tries) {
            glm::vec2 at;
            // Aims half a unit above the box's origin along its own up axis, so a tilted box is
            // still met.
            const glm::vec3 centre = box->transform()->Position() + box->transform()->Up() * 0.5f;
            if (tries >= 3 || !PickPoint(box->GetComponent<engine::Selectable>(), centre, 0.3f, at))
                return Fail(fmt::format("box {} cannot be tapped open", box->gameObject()->Name()));
            if (!Pause() || !_finger->Tap(at)) return false;
        }
    }
    return true;
}

bool Autoplayer::PlaceProduct(Product& product, DropPlanner& planner) {
    engine::Ref<Product> ref = &product;
    // Kept for the messages, because the product itself may be gone by the time one is needed.
    const std::string name = product.gameObject()->Name();
    for (int attempt = 0; attempt < MAX_PLACEMENT_TRIES; ++attempt) {
        const std::optional<glm::vec3> spot = planner.Spot(product);
        if (!spot) return Fail(fmt::format("no free spot for {} in any of its rooms", name));
        if (!DragProduct(product, *spot)) return false;
        // A product that is destroyed also ends the wait; the check below then reports it instead
        // of letting the time run out.
        if (!WaitUntil([&] { return !ref || (ref->IsGrounded() && !ref->IsSlidingBack()); },
                       name + " to be put down"))
            return false;
        // A few more frames pass before the room is read, so the answer does not come from the
        // very frame of landing.
        if (!_finger->Wait(3)) return false;
        if (!ref) return Fail(fmt::format("{} went away while it was put down", name));
        if (product.IsInCorrectRoom()) {
            // Reserves the place, so that the products still to come are planned around this one.
            planner.Occupy(product);
            return true;
        }
        // Tells the planner that this spot did not count before the next attempt asks for another.
        planner.Refuse(product, *spot);
    }
    return Fail(fmt::format("{} does not count in any spot tried", name));
}

bool Autoplayer::DragProduct(Product& product, const glm::vec3& root) {
    engine::Ref<Product> ref = &product;
    auto* drag = product.GetComponent<engine::DragTranslateAlongPlane>();
    engine::BoxCollider* trigger = product.Trigger();
    glm::vec2 at;
    if (!drag || !trigger ||
        !PickPoint(product.GetComponent<engine::Selectable>(), trigger->WorldCenter(), 0.3f, at))
        return Fail(fmt::format("{} cannot be picked up", product.gameObject()->Name()));
    if (!Pause()) return false;
    _finger->Press(at);
    // Gives the game frames in which to notice the touch and pick the product up before the finger
    // moves.
    if (!_finger->Wait(3)) return false;
    // Bounds the drag at 300 frames, 5 s at 1/60 s each, so a product that cannot reach the spot
    // is still let go. PlaceProduct then judges where it landed.
    for (int frame = 0; frame < 300 && ref; ++frame) {
        glm::vec3 toGo = root - ref->transform()->Position();
        // Only the horizontal distance counts; the height is left to the game while the product is
        // carried.
        toGo.y = 0.0f;
        const float left = glm::length(toGo);
        if (left < 0.02f) break;
        engine::Camera* camera = MainCamera();
        glm::vec3 under;
        // Finds the point of the drag plane under the finger. The step is added to that point and
        // not to the product's position, so the offset at which it was grabbed does not matter.
        if (!camera || !drag->IntersectPlane(camera->ScreenPointToRay(_finger->Position()), under)) break;
        // Moves at most DRAG_STEP: with 1 unit left the factor is 0.4, with 0.3 left it is 1 and
        // the rest is covered. The break above keeps the divisor from being zero.
        _finger->MoveTo(ScreenOf(under + toGo * (std::min(left, DRAG_STEP) / left)));
        if (!_finger->Wait()) return false;
    }
    if (!_finger->Wait(DRAG_HOLD_FRAMES)) return false;
    _finger->Release();
    // The release needs a frame of its own before the game can act on it.
    return _finger->Wait();
}

// ---------------------------------------------------------------------------------------------
// The end of the level: the continue button of the progress bar, then the next-level button.

bool Autoplayer::PassLevel(LevelReport& report) {
    Nestwork::UINodeHolder* bar = Nestwork::UINodeHolder::Instance();
    engine::ui::Button* button = bar ? bar->continueButton.Get() : nullptr;
    if (!button) return Fail("the progress bar has no continue button");
    engine::Ref<engine::ui::Button> ref = button;
    // Also ends when the button is destroyed, so that the next line can say so at once.
    if (!WaitUntil([&] { return !ref || (ref->gameObject()->ActiveInHierarchy() && ref->IsInteractable()); },
                   "the continue button to show (every progress node complete)"))
        return false;
    if (!ref) return Fail("the continue button went away");
    // Taken before the tap, because the win may already be reported in the frames that the tap
    // itself steps.
    const int wins = Wins();
    if (!TapButton(*ref)) return false;
    if (!WaitUntil([&] { return Wins() > wins; },
                   "the win after the tap on the continue button"))
        return false;
    // Stops the clock at the win, so the look at the win screen and the next-level tap are left
    // out. EndLevel keeps this value for a won level.
    report.gameSeconds = static_cast<float>(_engine.Time().time - _runStart);
    report.won = true;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Frames and waiting.

void Autoplayer::AfterFrame() {
    for (size_t i = 0; i < _watched.size(); ++i) {
        // Counts the moments at which stumbling begins, not the frames it lasts: no, yes, yes, no,
        // yes makes 2. A destroyed cradle reads as not stumbling.
        const bool stumbling = _watched[i] && _watched[i]->IsStumbling();
        if (stumbling && !_wasStumbling[i]) ++_stumbles;
        _wasStumbling[i] = stumbling;
    }
}

bool Autoplayer::WaitForCamera() {
    if (!_finger->Wait(2)) return false;  // a new view starts its blend at the next late phase
    engine::CameraBrain* brain = nullptr;
    if (auto* cameras = TamberTemplate::Controllers::CameraController::Instance())
        brain = cameras->brain.Get();
    // Searches the scene only when the camera controller is missing or names no brain. If there is
    // none at all, the wait below passes at once.
    if (!brain) brain = _engine.FindObjectOfType<engine::CameraBrain>();
    engine::Ref<engine::CameraBrain> ref = brain;
    return WaitUntil([&] { return !ref || !ref->IsBlending(); }, "the camera to settle on the new view");
}

// ---------------------------------------------------------------------------------------------
// Reading the scene.

engine::SelectByFinger* Autoplayer::Picker() const {
    // Kept by reference: a search of the whole scene costs as much as several frames.
    if (!_picker) _picker = _engine.FindObjectOfType<engine::SelectByFinger>();
    return _picker.Get();
}

engine::Camera* Autoplayer::MainCamera() const {
    return engine::Camera::Main();
}

glm::vec2 Autoplayer::ScreenOf(const glm::vec3& world) const {
    engine::Camera* camera = MainCamera();
    // Without a camera every point maps to (0,0); SwipeCradle then sees an axis of no length and
    // fails instead of swiping.
    return camera ? glm::vec2(camera->WorldToScreenPoint(world)) : glm::vec2(0.0f);
}

bool Autoplayer::PickPoint(const engine::Selectable* target, const glm::vec3& world, float spread,
                           glm::vec2& out) const {
    auto* picker = Picker();
    engine::Camera* camera = MainCamera();
    if (!target || !picker || !camera) return false;
    auto& input = _engine.GetSystem<engine::InputSystem>();
    const float w = static_cast<float>(_engine.Screen().width),
                h = static_cast<float>(_engine.Screen().height);
    // The middle is tried first, then points `spread` units around it, so a target partly hidden
    // by another object or by the screen's edge can still be touched.
    const glm::vec3 offsets[] = {{0, 0, 0},       {spread, 0, 0}, {-spread, 0, 0},     {0, 0, spread},
                                 {0, 0, -spread}, {0, spread, 0}, {spread, 0, spread}, {-spread, 0, -spread}};
    for (const glm::vec3& o : offsets) {
        const glm::vec3 s = camera->WorldToScreenPoint(world + o);
        const glm::vec2 p(s);
        // A depth of zero or less lies behind the camera, where the projected pixel means nothing.
        // A margin of one pixel keeps the touch off the border.
        if (s.z <= 0.0f || p.x <= 1.0f || p.y <= 1.0f || p.x >= w - 1.0f || p.y >= h - 1.0f) continue;
        // A point under the UI is passed over only if the picker ignores touches that start there.
        if (input.IsPointerOverUI(p) && picker->ignoreStartedOverGui) continue;
        // Asks the picker that the game selects with, so a point where something else would be
        // picked is refused. `out` is written only on success.
        if (picker->PickSelectable(p) == target) {
            out = p;
            return true;
        }
    }
    return false;
}

LevelController* Autoplayer::Level() const {
    LevelManager* levels = LevelManager::Instance();
    return levels ? levels->ActiveLevelController<LevelController>() : nullptr;
}

std::vector<Cradle*> Autoplayer::LiveCradles() const {
    std::vector<Cradle*> live;
    LevelController* level = Level();
    if (!level) return live;
    // A level's cradles are all there when it loads (none are made later): searched for once per
    // level, then held by reference.
    if (_cradlesOf.Get() != level) {
        // Remembers which level the list belongs to; a different active level makes the next call
        // build it again.
        _cradlesOf = level;
        _levelCradles.clear();
        for (Cradle* c : level->GetComponentsInChildren<Cradle>(true)) _levelCradles.emplace_back(c);
    }
    // The list is cached but the state is not: each call tests for destroyed, inactive, collected
    // (plate disabled) and soon to be destroyed cradles. The order stays that of the level, which
    // the blind tries in PlayVehiclePhase index into.
    for (const engine::Ref<Cradle>& ref : _levelCradles)
        if (Cradle* c = ref.Get(); c && c->gameObject()->ActiveInHierarchy() && c->PlateCollider() &&
                                   c->PlateCollider()->IsEnabled() && !c->gameObject()->IsPendingDestroy())
            live.push_back(c);
    return live;
}

}  // namespace Nestwork::Autoplay
