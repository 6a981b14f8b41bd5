#pragma once
// Autoplayer: plays levels of the running game through injected fingers only, as a person
// would: a tap to start the run, swipes on cradles, taps on the boxes, drags of the products into
// their rooms, a tap on the continue button and one on the next-level button.
//
// It reads the scene to decide (which cradle has a clear way to the vehicle and which way to
// swipe it, where a product may be put down, where a button or an object appears on screen:
// the main Camera's WorldToScreenPoint for world objects, the rect transforms for buttons) but
// changes nothing in it itself. It steps the engine with a fixed time step, as fast as it can.
//
// The run stops (the level counts as lost) when Application().quitRequested is set, e.g. by a
// closed window or a screenshot that has been written.
// A level is lost when it is not won within levelTimeLimit seconds of game time from the moment
// the player starts waiting for it (its load included), or when the game reports a loss; the
// report then says what the player was waiting for. After a lost level the run stops (a next
// level is reached only through the win panel).
//
// Expects the main scene (scenes/main.scene.json) to be loaded in the engine.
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
class Camera;
class Selectable;
class SelectByFinger;
}  // namespace engine

namespace Nestwork {
class Cradle;
class LevelController;
class Product;
}  // namespace Nestwork

namespace Nestwork::Autoplay {

class StoreShopper;

struct LevelReport {
    int number = 0;  // 1-based level number (the game's level index + 1)
    bool won = false;
    float gameSeconds = 0.0f;  // game time from the start of the run to the win (or the loss)
    int swipes = 0;
    int stumbles = 0;                 // cradles that sprang back (a struck cradle that jiggles counts too)
    std::string failure;              // why the level was lost; empty when won
    std::vector<std::string> bought;  // store purchases made at the level's start, "<key> (<price>)" / "(ad)"
};

class Autoplayer : public AutoplayDriver {
public:
    Autoplayer(engine::Engine& engine, AutoplayOptions options);
    ~Autoplayer() override;

    // Plays options.levels levels (stops after a lost one); onLevel is called after each.
    std::vector<LevelReport> Run(const std::function<void(const LevelReport&)>& onLevel = {});

    // "level K won in T s game time, S swipes, B stumbles[, bought X (P), Y (ad)]" or
    // "level K lost: <why>".
    static std::string FormatReport(const LevelReport& report);
    // "summary: won W of N levels".
    static std::string FormatSummary(const std::vector<LevelReport>& reports, int levels);

private:
    // One level, from waiting for its announcement to the win (and the tap on the next-level
    // button when more levels follow).
    LevelReport PlayLevel(bool last);
    bool StartRun(LevelReport& report);
    bool PlayVehiclePhase(LevelReport& report);
    bool PlayHousePhase(LevelReport& report);
    bool PassLevel(LevelReport& report);

    bool SwipeCradle(Cradle& cradle, int direction);
    bool WaitForSlideEnd(Cradle& cradle);
    bool TapBoxes();
    bool PlaceProduct(Product& product, class DropPlanner& planner);
    bool DragProduct(Product& product, const glm::vec3& root);
    // A spot of the level-start screen where the finger picks nothing.
    glm::vec2 StartTapSpot() const;

    // Counts the stumbles of the level's cradles.
    void AfterFrame() override;
    bool WaitForCamera();

    engine::Camera* MainCamera() const;
    // The scene's finger picker (SelectByFinger), or nullptr.
    engine::SelectByFinger* Picker() const;
    glm::vec2 ScreenOf(const glm::vec3& world) const;
    // A screen point over `world` (or near it, within `spread` world units on the floor) at which
    // the finger picks `target`; false when none does.
    bool PickPoint(const engine::Selectable* target, const glm::vec3& world, float spread,
                   glm::vec2& out) const;
    LevelController* Level() const;
    std::vector<Cradle*> LiveCradles() const;

    std::unique_ptr<StoreShopper> _shopper;  // visits the store at each level's start
    mutable engine::Ref<engine::SelectByFinger> _picker;
    mutable engine::Ref<LevelController> _cradlesOf;         // the level _levelCradles belong to
    mutable std::vector<engine::Ref<Cradle>> _levelCradles;  // every cradle of that level, in order
    std::vector<engine::Ref<Cradle>> _watched;               // the level's cradles, for counting stumbles
    std::vector<bool> _wasStumbling;
    int _stumbles = 0;
};

}  // namespace Nestwork::Autoplay
