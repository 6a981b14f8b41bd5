/*
 * Builds a lookup of deposit areas once in Start and uses it to tell whether the level is
 * finished. Completion is read from the areas' live stages at each call, so nothing has to be kept
 * in step. Before Start the map is empty and the answer is false.
 */
#include "template/idle/IdleLevelEndController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "template/idle/DepositMoneyArea.h"

namespace ActionIdleMovement {

void IdleLevelEndController::Start() {
    for (const engine::Ref<DepositMoneyArea>& ref : areas) {
        DepositMoneyArea* area = ref.Get();
        if (!area) continue;
        // emplace does not overwrite, so an area left out here also has no say in
        // AreAllAreasComplete.
        if (!AreaMap.emplace(area->SaveId, ref).second)
            engine::Log::Error("IdleLevelEndController: two deposit areas share the SaveId '" + area->SaveId +
                               "' ('" + area->gameObject()->Name() +
                               "' is left out); give every area an identifier of its own");
    }
}

glm::vec3 IdleLevelEndController::EnterPosition() const {
    return startPoint ? startPoint->Position() : transform()->Position();
}

glm::vec3 IdleLevelEndController::ExistPosition() const {
    return endPoint ? endPoint->Position() : transform()->Position();
}

void IdleLevelEndController::SetPosition(const glm::vec3& aimPosition) {
    // With the controller at x 5, startPoint at 2 and an aim of 10, the object moves by 8 to 13.
    transform()->SetPosition(transform()->Position() + (aimPosition - EnterPosition()));
}

bool IdleLevelEndController::AreAllAreasComplete() const {
    if (AreaMap.empty()) return false;
    // An area destroyed after Start leaves an empty reference, which counts as not complete.
    for (const auto& [id, ref] : AreaMap)
        if (!ref || !ref->IsMaxLevel()) return false;
    return true;
}

void IdleLevelEndController::Describe(engine::TypeBuilder<IdleLevelEndController>& t) {
    t.Field("areas", &IdleLevelEndController::areas);
    t.Field("startPoint", &IdleLevelEndController::startPoint);
    t.Field("endPoint", &IdleLevelEndController::endPoint);
}

NESTWORK_REGISTER(r.Component<IdleLevelEndController>());

}  // namespace ActionIdleMovement
