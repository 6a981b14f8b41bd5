/*
 * Destroys the object in Start when either enabled condition holds.
 */
#include "template/helper/DestroyOnDebug.h"

#include "engine/core/Engine.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"

namespace TamberTemplate::Helper {

void DestroyOnDebug::Start() {
    const engine::Application& app = Engine().Application();
    // Each flag guards only its own condition: with destroyOnDebug false, a debug build still
    // loses the object if it runs in the editor and destroyOnEditor is true.
    if ((destroyOnDebug && app.isDebugBuild) || (destroyOnEditor && app.isEditor))
        engine::Destroy(gameObject());
}

void DestroyOnDebug::Describe(engine::TypeBuilder<DestroyOnDebug>& t) {
    t.Field("destroyOnEditor", &DestroyOnDebug::destroyOnEditor);
    t.Field("destroyOnDebug", &DestroyOnDebug::destroyOnDebug);
}

NESTWORK_REGISTER(r.Component<DestroyOnDebug>());

}  // namespace TamberTemplate::Helper
