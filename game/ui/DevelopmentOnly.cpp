/*
 * Decides once, in Start, whether a target object is active, so a debug mode switched later has no
 * effect on it.
 */
#include "game/ui/DevelopmentOnly.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/core/GameController.h"

namespace TamberTemplate::UI {

void DevelopmentOnly::Describe(engine::TypeBuilder<DevelopmentOnly>& t) {
    t.Field("target", &DevelopmentOnly::target);
    t.Field("showInDebugMode", &DevelopmentOnly::showInDebugMode);
}

bool DevelopmentOnly::ShouldShow() const {
    // In the editor the target is shown whatever showInDebugMode says; elsewhere both that flag
    // and debug mode are needed.
    return engine().application().isEditor || (showInDebugMode && Managers::GameController::IsDebugMode());
}

void DevelopmentOnly::Start() {
    engine::GameObject* object = target.Get();
    if (!object) {
        engine::Log::Warning("DevelopmentOnly on " + gameObject()->Name() + ": set target to the object to show");
        return;
    }
    object->SetActive(ShouldShow());
}

}  // namespace TamberTemplate::UI
