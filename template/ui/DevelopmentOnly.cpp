/*
 * Shows or hides one target object at start-up, depending on development mode and the remote debug
 * mode.
 */
#include "template/ui/DevelopmentOnly.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "template/managers/GameController.h"

namespace TamberTemplate::UI {

void DevelopmentOnly::Describe(engine::TypeBuilder<DevelopmentOnly>& t) {
    t.Field("target", &DevelopmentOnly::target);
    t.Field("showInDebugMode", &DevelopmentOnly::showInDebugMode);
}

// Development mode alone is enough, whatever showInDebugMode says; the flag matters only outside
// it.
bool DevelopmentOnly::ShouldShow() const {
    return Engine().Application().isEditor || (showInDebugMode && Managers::GameController::IsDebugMode());
}

void DevelopmentOnly::Start() {
    engine::GameObject* object = target.Get();
    if (!object) {
        engine::Log::Warning("DevelopmentOnly on " + gameObject()->Name() +
                             ": set target to the object to show");
        return;
    }
    // Decided once, in Start: a debug mode that changes later does not show or hide the target.
    object->SetActive(ShouldShow());
}

NESTWORK_REGISTER(r.Component<DevelopmentOnly>());

}  // namespace TamberTemplate::UI
