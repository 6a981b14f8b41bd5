/*
 * Finds the level's vehicle, house and cradles when the object wakes, then passes the tutorial
 * cradles to the swipe tutorial when it starts. vehicle() and house() return what Awake cached, so
 * they are null before it has run or when no such child exists. The tutorial step is compiled in
 * only when both UI headers are available.
 */
#include "game/core/LevelController.h"

#include "engine/reflect/TypeBuilder.h"
#include "game/core/LevelData.h"
#include "game/core/LevelManager.h"
#include "game/gameplay/Cradle.h"
#include "game/gameplay/House.h"
#include "game/gameplay/Vehicle.h"

// The swipe tutorial comes with game/ui; until its headers are there, nothing is shown.
#if __has_include("game/ui/UIManager.h") && __has_include("game/ui/SwipeTutorial.h")
#include "game/ui/SwipeTutorial.h"
#include "game/ui/UIManager.h"
#define NESTWORK_HAS_SWIPE_TUTORIAL 1
#endif

namespace Nestwork {

void LevelController::Describe(engine::TypeBuilder<LevelController>& t) {
    t.Field("vehicleCameraStatus", &LevelController::vehicleCameraStatus);
    t.Field("houseCameraStatus", &LevelController::houseCameraStatus);
    t.Field("boxCount", &LevelController::boxCount);
    t.Field("tutorialCradles", &LevelController::tutorialCradles);
}

Vehicle* LevelController::vehicle() const { return _vehicle.Get(); }

House* LevelController::house() const { return _house.Get(); }

void LevelController::Awake() {
    _vehicle = GetComponentInChildren<Vehicle>();
    _house = GetComponentInChildren<House>();
    // Replaces the value boxCount held before with one box per Cradle found here; cradles added
    // later are not counted.
    boxCount = static_cast<int>(GetComponentsInChildren<Cradle>().size());
}

void LevelController::Start() {
    TamberTemplate::Managers::LevelManager* levels = TamberTemplate::Managers::LevelManager::Instance();
    TamberTemplate::Data::LevelData* data = levels ? levels->ActiveLevelData() : nullptr;
    // Stays false without a LevelManager or active level data. It is read only inside the
    // conditional block below, hence maybe_unused.
    [[maybe_unused]] const bool showTutorial = data && data->hasTutorial;
#ifdef NESTWORK_HAS_SWIPE_TUTORIAL
    if (auto* ui = TamberTemplate::UI::UIManager::Instance(); ui && ui->swipeTutorial)
        ui->swipeTutorial->SetActive(showTutorial, tutorialCradles);
#endif
}

}  // namespace Nestwork
