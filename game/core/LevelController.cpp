#include "game/core/LevelController.h"

#include "engine/reflect/TypeBuilder.h"
#include "game/core/LevelData.h"
#include "game/core/LevelManager.h"

// The gameplay classes come with game/gameplay; until a header is there its look-up finds none.
#if __has_include("game/gameplay/Vehicle.h")
#include "game/gameplay/Vehicle.h"
#define NESTWORK_HAS_VEHICLE 1
#endif
#if __has_include("game/gameplay/House.h")
#include "game/gameplay/House.h"
#define NESTWORK_HAS_HOUSE 1
#endif
#if __has_include("game/gameplay/Cradle.h")
#include "game/gameplay/Cradle.h"
#define NESTWORK_HAS_CRADLE 1
#endif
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
#ifdef NESTWORK_HAS_CRADLE
    t.Field("tutorialCradles", &LevelController::tutorialCradles);
#endif
}

Vehicle* LevelController::vehicle() const {
#ifdef NESTWORK_HAS_VEHICLE
    return _vehicle.Get();
#else
    return nullptr;
#endif
}

House* LevelController::house() const {
#ifdef NESTWORK_HAS_HOUSE
    return _house.Get();
#else
    return nullptr;
#endif
}

void LevelController::Awake() {
#ifdef NESTWORK_HAS_VEHICLE
    _vehicle = GetComponentInChildren<Vehicle>();
#endif
#ifdef NESTWORK_HAS_HOUSE
    _house = GetComponentInChildren<House>();
#endif
#ifdef NESTWORK_HAS_CRADLE
    boxCount = static_cast<int>(GetComponentsInChildren<Cradle>().size());
#else
    boxCount = 0;
#endif
}

void LevelController::Start() {
    TamberTemplate::Managers::LevelManager* levels = TamberTemplate::Managers::LevelManager::Instance();
    TamberTemplate::Data::LevelData* data = levels ? levels->ActiveLevelData() : nullptr;
    [[maybe_unused]] const bool showTutorial = data && data->hasTutorial;
#ifdef NESTWORK_HAS_SWIPE_TUTORIAL
    if (auto* ui = TamberTemplate::UI::UIManager::Instance(); ui && ui->swipeTutorial)
        ui->swipeTutorial->SetActive(showTutorial, tutorialCradles);
#endif
}

}  // namespace Nestwork
