/*
 * Aims the level's house camera at the house and moves the roof between its placed position and a
 * raised one. Start and SetRoofOpen may run in either order: whichever comes first records the
 * placed position, and both rely on _hasRoofDefault to record it just once. Later moves are
 * measured from that record, not from where the roof happens to be.
 */
#include "game/gameplay/House.h"

#include "engine/assets/Material.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tween/Tweens.h"
#include "game/gameplay/LevelController.h"
#include "template/controllers/CameraController.h"

namespace Nestwork {

void House::Start() {
    if (LevelController* level = GetComponentInParent<LevelController>()) {
        if (auto* cameras = TamberTemplate::Controllers::CameraController::Instance()) {
            cameras->SetFollowTarget(level->houseCameraStatus, transform());
            cameras->SetLookAtTarget(level->houseCameraStatus, transform());
        }
    }
    if (engine::Transform* r = roof.Get()) {
        // If SetRoofOpen has already started a tween, the roof may be partway up, and reading its
        // position now would shift the closed position for good.
        if (!_hasRoofDefault) _roofDefaultLocalPosition = r->LocalPosition();
        _hasRoofDefault = true;
        r->gameObject()->SetActive(true);
    }
}

void House::SetRoofOpen(bool value) {
    if (value == _isActive) return;
    // Set even when there is no roof, so IsRoofOpen() still tells PetPlacement which phase the
    // house is in.
    _isActive = value;
    engine::Transform* r = roof.Get();
    if (!r) {
        engine::Log::Warning(engine::Format("House '{}' has no roof to move", gameObject()->Name()));
        return;
    }
    // Asked before the first frame: the roof still stands where the level placed it.
    if (!_hasRoofDefault) _roofDefaultLocalPosition = r->LocalPosition();
    _hasRoofDefault = true;
    _roofTween.Kill();
    engine::Ref<engine::GameObject> roofObject = r->gameObject();
    // With a placed height of 3 and roofHiddenHeight 20 the roof opens to 23 and closes to 3, even
    // if the move starts at 10.
    const glm::vec3 target = value
                                 ? _roofDefaultLocalPosition + glm::vec3(0.0f, 1.0f, 0.0f) * roofHiddenHeight
                                 : _roofDefaultLocalPosition;
    _roofTween = engine::Tweens::LocalMove(r, target, hideRoofDuration)
                     .OnStart([roofObject] {
                         // Closing starts from a roof that was deactivated after opening, so it
                         // must be shown before it comes down. The lambdas hold a Ref because the
                         // roof object may be gone when they run.
                         if (roofObject) roofObject->SetActive(true);
                     })
                     .OnComplete([roofObject, value] {
                         if (roofObject) roofObject->SetActive(!value);
                     });
}

void House::Describe(engine::TypeBuilder<House>& t) {
    t.Field("roof", &House::roof, engine::FieldFlags::Private);
    t.Field("defaultPlinthMaterial", &House::defaultPlinthMaterial);
    t.Field("activePlinthMaterial", &House::activePlinthMaterial);
    t.Field("roofHiddenHeight", &House::roofHiddenHeight, engine::FieldFlags::Private);
    t.Field("hideRoofDuration", &House::hideRoofDuration, engine::FieldFlags::Private);
    t.Field("_isActive", &House::_isActive, engine::FieldFlags::Private | engine::FieldFlags::Transient);
    t.Method("SetRoofOpen", &House::SetRoofOpen);
}

NESTWORK_REGISTER(r.Component<House>());

}  // namespace Nestwork
