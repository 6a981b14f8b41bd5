#include "game/gameplay/LevelController.h"

#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/gameplay/Cradle.h"
#include "game/gameplay/House.h"
#include "game/gameplay/Vehicle.h"
#include "template/controllers/CameraController.h"
#include "template/data/LevelData.h"
#include "template/managers/LevelManager.h"
#include "template/ui/SwipeTutorial.h"
#include "template/ui/UIManager.h"

namespace Nestwork {

void LevelController::Describe(engine::TypeBuilder<LevelController>& t) {
    t.Field("vehicleCameraStatus", &LevelController::vehicleCameraStatus);
    t.Field("houseCameraStatus", &LevelController::houseCameraStatus);
    t.Field("boxCount", &LevelController::boxCount);
    t.Field("tutorialCradles", &LevelController::tutorialCradles);
}

Vehicle* LevelController::vehicle() const {
    return _vehicle.Get();
}

House* LevelController::house() const {
    return _house.Get();
}

void LevelController::Awake() {
    _vehicle = GetComponentInChildren<Vehicle>();
    _house = GetComponentInChildren<House>();
    boxCount = static_cast<int>(GetComponentsInChildren<Cradle>().size());
}

void LevelController::Start() {
    TamberTemplate::Managers::LevelManager* levels = TamberTemplate::Managers::LevelManager::Instance();
    TamberTemplate::Data::LevelData* data = levels ? levels->ActiveLevelData() : nullptr;
    // Design mode has no level data: the tutorial stays hidden.
    const bool showTutorial = data && data->hasTutorial;
    if (auto* ui = TamberTemplate::UI::UIManager::Instance(); ui && ui->swipeTutorial) {
        // The hand strokes each tutorial cradle the way it can reach the belt now.
        ui->swipeTutorial->swipeDirectionOf = [](const engine::Component& c) {
            const auto* cradle = dynamic_cast<const Cradle*>(&c);
            return cradle ? cradle->WayToBelt() : glm::vec3(0.0f);
        };
        ui->swipeTutorial->SetActive(showTutorial, tutorialCradles);
    }
    // The level is created behind the curtain: it opens on the start view at once, not on a
    // blend away from the last level's house (whose place the new, closed roof now fills).
    if (auto* cameras = TamberTemplate::Controllers::CameraController::Instance())
        cameras->CutToCameraStatus(TamberTemplate::Controllers::CameraStatus::StartCamera);
}

NESTWORK_REGISTER(r.Component<LevelController>());

}  // namespace Nestwork
