/*
 * Collects the boxes of cradles that reach the vehicle, and at the start points the level's
 * vehicle camera at it. CollectProduct climbs from the plate to its Cradle, starts the ride,
 * empties the cradle and records the box. The recorded list is also the guard against collecting a
 * box twice.
 */
#include "game/gameplay/Vehicle.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RefVector.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/gameplay/Conveyor.h"
#include "game/gameplay/Cradle.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/ProductBox.h"
#include "template/controllers/CameraController.h"

namespace Nestwork {

void Vehicle::Start() {
    LevelController* level = GetComponentInParent<LevelController>();
    if (!level) return;
    if (auto* cameras = TamberTemplate::Controllers::CameraController::Instance()) {
        cameras->SetFollowTarget(level->vehicleCameraStatus, transform());
        cameras->SetLookAtTarget(level->vehicleCameraStatus, transform());
    }
}

void Vehicle::CollectProduct(engine::GameObject* cradlePlate) {
    Cradle* cradle = cradlePlate ? cradlePlate->GetComponentInParent<Cradle>() : nullptr;
    if (!cradle) return;
    ProductBox* box = cradle->productBox.Get();
    if (!box) {
        engine::Log::Error(engine::Format("Vehicle: cradle '{}' has no productBox to collect",
                                          cradle->gameObject()->Name()));
        return;
    }
    // A plate that enters again with the same box must not start a second ride or empty its cradle
    // again.
    if (engine::Contains(_collectedProducts, box)) return;
    // The ride starts first, so that the worker sent by Empty() already knows where to wait.
    if (Conveyor* belt = GetComponent<Conveyor>()) belt->Carry(*cradle);
    cradle->Empty();
    // Uses the pointer read before Empty(), so the record does not depend on what that does to the
    // cradle's productBox. During Carry and Empty the box is not yet in CollectedProducts().
    _collectedProducts.emplace_back(box);
}

void Vehicle::Describe(engine::TypeBuilder<Vehicle>& t) {
    t.Field("_collectedProducts", &Vehicle::_collectedProducts,
            engine::FieldFlags::Private | engine::FieldFlags::Transient);
    t.Method("CollectProduct", &Vehicle::CollectProduct);
}

NESTWORK_REGISTER(r.Component<Vehicle>());

}  // namespace Nestwork
