/*
 * Turns the current state of the running scene into one JSON hint for a player acting from
 * outside. The entry point at the bottom picks a phase from the controllers' state, then hands the
 * two playing phases to a helper each, which inspects the level's objects and returns a finished
 * gesture. Scene points pass through the main camera into input pixels and are flipped and scaled
 * to CSS pixels last. Nothing is kept between calls, so each answer holds only for the frame it
 * was made in, and anything still in motion yields a wait.
 */
#include "app/web/PageAdvisor.h"

#include <cmath>
#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "app/autoplay/DropPlanner.h"
#include "app/autoplay/YardPlanner.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/events/BindableEvent.h"
#include "engine/input/DragTranslateAlongPlane.h"
#include "engine/input/SelectByFinger.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/gameplay/Cradle.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/Product.h"
#include "game/gameplay/ProductBox.h"
#include "game/ui/UINodeHolder.h"
#include "template/controllers/CameraController.h"
#include "template/managers/GameController.h"
#include "template/managers/LevelManager.h"
#include "template/ui/CurtainController.h"

namespace Nestwork::Web {
namespace {

constexpr float SWIPE_LENGTH = 160.0f;  // input pixels, as the automatic player swipes

struct Page {
    engine::Engine& engine;
    double cssWidth, cssHeight;

    // Input pixels (origin lower-left) to CSS pixels (origin top-left).
    glm::dvec2 Css(glm::vec2 p) const {
        // The floor of 1 avoids dividing by zero while the screen has no size. With a 1080 x 1920
        // screen on a 540 x 960 canvas both scales are 0.5, so input point (540, 96) becomes (270,
        // 912).
        const double sx = cssWidth / std::max(1, engine.Screen().width);
        const double sy = cssHeight / std::max(1, engine.Screen().height);
        return {p.x * sx, (engine.Screen().height - p.y) * sy};
    }
    engine::Camera* MainCamera() const { return engine::Camera::Main(); }
    // Without a main camera each point maps to (0, 0), so the difference of two is zero and
    // VehicleGesture waits.
    glm::vec2 ScreenOf(const glm::vec3& world) const {
        engine::Camera* camera = MainCamera();
        return camera ? glm::vec2(camera->WorldToScreenPoint(world)) : glm::vec2(0.0f);
    }
};

std::string Point(const Page& page, glm::vec2 p) {
    const glm::dvec2 c = page.Css(p);
    return engine::Format("[{:.1f}, {:.1f}]", c.x, c.y);
}

// Nothing is escaped here: each point must already be JSON text, as Point writes it. Without
// points the list is an empty array.
std::string Gesture(const char* kind, const std::vector<std::string>& points = {}) {
    std::string list;
    for (const std::string& p : points) list += (list.empty() ? "" : ", ") + p;
    return engine::Format(R"({{"kind": "{}", "points": [{}]}})", kind, list);
}

// Finds a button by what it calls, not by its label or object name. Null also covers a matching
// button that is inactive or not interactable, so a result can be pressed now.
engine::ui::Button* ButtonCalling(engine::Engine& engine, const char* method) {
    for (engine::ui::Button* b : engine.FindObjectsOfType<engine::ui::Button>()) {
        if (!b->IsInteractable() || !b->gameObject()->ActiveInHierarchy()) continue;
        for (const engine::PersistentCall& c : b->onClick.PersistentCalls())
            if (c.method == method) return b;
    }
    return nullptr;
}

std::optional<glm::vec2> ButtonCentre(engine::ui::Button& button) {
    engine::ui::RectTransform* rect = engine::ui::RectTransform::Of(*button.gameObject());
    if (!rect) return std::nullopt;
    glm::vec3 centre(0.0f);
    // The mean of the four corners, which the callers take as input pixels without going through
    // the camera.
    for (const glm::vec3& c : rect->GetWorldCorners()) centre += c * 0.25f;
    return glm::vec2(centre);
}

// A scene without a camera brain counts as settled; otherwise the advice would stay "busy" for
// good.
bool CameraSettled(engine::Engine& engine) {
    engine::CameraBrain* brain = nullptr;
    if (auto* cameras = TamberTemplate::Controllers::CameraController::Instance())
        brain = cameras->brain.Get();
    if (!brain) brain = engine.FindObjectOfType<engine::CameraBrain>();
    return !brain || !brain->IsBlending();
}

// The gesture of the vehicle phase: a swipe of the cradle with the clearest way to the vehicle.
std::string VehicleGesture(const Page& page, LevelController& level) {
    std::vector<Cradle*> cradles;
    for (Cradle* c : level.GetComponentsInChildren<Cradle>()) {
        // One cradle in motion holds back the whole yard, so the planner chooses only among
        // cradles at rest.
        if (c->IsMoving() || c->IsStumbling()) return Gesture("wait");
        engine::BoxCollider* plate = c->PlateCollider();
        if (plate && plate->IsEnabled()) cradles.push_back(c);
    }
    if (cradles.empty()) return Gesture("wait");  // the workers are carrying the boxes
    const std::optional<Autoplay::SlideChoice> choice = Autoplay::YardPlanner::Choose(cradles);
    if (!choice) return Gesture("wait");
    Cradle& cradle = *choice->cradle;
    const glm::vec3 p = cradle.transform()->Position();
    // Projecting a one-unit step along the cradle's forward axis gives the direction its track
    // takes on screen.
    const glm::vec2 along = page.ScreenOf(p + cradle.transform()->Forward()) - page.ScreenOf(p);
    // Seen end-on the step has almost no screen length, and normalizing it below would give a
    // meaningless direction.
    if (glm::length(along) < 1e-3f) return Gesture("wait");
    const glm::vec2 from = page.ScreenOf(cradle.PlateCollider()->WorldCenter());
    // For example, a screen direction of (0.6, 0.8) with a choice of -1 ends the swipe (-96, -128)
    // pixels from its start.
    const glm::vec2 to =
        from + glm::normalize(along) * (SWIPE_LENGTH * static_cast<float>(choice->direction));
    return Gesture("swipe", {Point(page, from), Point(page, to)});
}

// The gesture of the house phase: a tap on a closed box, else a drag of a product to a free spot
// of one of its rooms, else a tap on the continue button.
std::string HouseGesture(const Page& page, LevelController& level) {
    // The loop returns on its first box, so products are not considered until no box is left in
    // the level.
    for (ProductBox* box : level.GetComponentsInChildren<ProductBox>()) {
        if (box->IsBoxOpened()) return Gesture("wait");  // it is opening
        const glm::vec3 centre = box->transform()->Position() + box->transform()->Up() * 0.5f;
        return Gesture("tap", {Point(page, page.ScreenOf(centre))});
    }
    // Checked ahead of the products: once the button can be pressed it is tapped, even if some are
    // still to be placed.
    if (auto* bar = UINodeHolder::Instance())
        if (engine::ui::Button* button = bar->continueButton.Get();
            button && button->gameObject()->ActiveInHierarchy() && button->IsInteractable())
            if (auto centre = ButtonCentre(*button)) return Gesture("tap", {Point(page, *centre)});

    // Products already in a correct room are entered first, so that the spots asked for afterwards
    // take them into account.
    Autoplay::DropPlanner planner(level);
    std::vector<Product*> toPlace;
    for (Product* p : level.GetComponentsInChildren<Product>()) {
        if (!p->IsGrounded() || p->IsSlidingBack()) return Gesture("wait");  // jumping out or settling
        if (p->IsInCorrectRoom())
            planner.Occupy(*p);
        else
            toPlace.push_back(p);
    }
    for (Product* product : toPlace) {
        const std::optional<glm::vec3> spot = planner.Spot(*product);
        auto* drag = product->GetComponent<engine::DragTranslateAlongPlane>();
        engine::BoxCollider* trigger = product->Trigger();
        engine::Camera* camera = page.MainCamera();
        if (!spot || !drag || !trigger || !camera) continue;
        const glm::vec2 from = page.ScreenOf(trigger->WorldCenter());
        glm::vec3 under;
        // The finger grabs the trigger's centre, not the product's origin, so the move is added to
        // the point hit on the drag plane. With a product at (1, 0, 2), a spot at (4, 0, 3) and a
        // hit at (1.2, 0.5, 1.8), the drag ends over (4.2, 0.5, 2.8).
        if (!drag->IntersectPlane(camera->ScreenPointToRay(from), under)) continue;
        glm::vec3 move = *spot - product->transform()->Position();
        move.y = 0.0f;
        return Gesture("drag", {Point(page, from), Point(page, page.ScreenOf(under + move))});
    }
    return Gesture("wait");
}

}  // namespace

std::string Advice(engine::Engine& engine, double cssWidth, double cssHeight) {
    const Page page{engine, cssWidth, cssHeight};
    auto* game = TamberTemplate::Managers::GameController::Instance();
    auto* levels = TamberTemplate::Managers::LevelManager::Instance();
    auto* curtain = TamberTemplate::UI::CurtainController::Instance();
    LevelController* level = levels ? levels->ActiveLevelController<LevelController>() : nullptr;
    const int saved = game ? game->Level() : -1;
    const bool started = game && game->IsGameStarted();
    const char* phase = "busy";
    std::string gesture = Gesture("wait");
    // Each phase below requires this; until then the answer stays "busy" with a wait.
    const bool settled = CameraSettled(engine) && (!curtain || curtain->IsOpened());

    if (engine::ui::Button* next = ButtonCalling(engine, "NextLevel"); next && settled) {
        phase = "won";
        if (auto centre = ButtonCentre(*next)) gesture = Gesture("tap", {Point(page, *centre)});
    } else if (game && level && !started && settled) {
        phase = "start";
        // The level-start screen waits for a touch where nothing can be picked.
        const float w = static_cast<float>(engine.Screen().width),
                    h = static_cast<float>(engine.Screen().height);
        // On a 1080 x 1920 screen the loop tries (540, 1824), then (540, 96). The lower point also
        // serves when there is no picker or both spots hold something selectable.
        glm::vec2 at(w * 0.5f, h * 0.05f);
        if (auto* picker = engine.FindObjectOfType<engine::SelectByFinger>())
            for (glm::vec2 s : {glm::vec2(w * 0.5f, h * 0.95f), glm::vec2(w * 0.5f, h * 0.05f)})
                if (!picker->PickSelectable(s)) {
                    at = s;
                    break;
                }
        gesture = Gesture("tap", {Point(page, at)});
    } else if (started && level && settled) {
        GameManager* manager = GameManager::Instance();
        const bool house = manager && manager->State() == GameState::House;
        phase = house ? "house" : "vehicle";
        gesture = house ? HouseGesture(page, *level) : VehicleGesture(page, *level);
    }
    // The safe-area insets the engine was given, back in CSS pixels.
    const engine::SafeAreaInsets& in = engine.Screen().safeAreaInsets;
    // The width ratio serves all four insets: at 1080 pixels over 540 CSS pixels, an inset of 94
    // is reported as 47.
    const double perCss = cssWidth > 0.0 ? engine.Screen().width / cssWidth : 1.0;
    auto css = [&](float px) { return static_cast<int>(std::lround(px / perCss)); };
    return engine::Format(
        R"({{"level": {}, "started": {}, "phase": "{}", "frames": {}, "insets": [{}, {}, {}, {}], "gesture": {}}})", saved,
        started ? "true" : "false", phase, engine.Time().frameCount, css(in.left), css(in.right), css(in.bottom),
        css(in.top), gesture);
}

}  // namespace Nestwork::Web
