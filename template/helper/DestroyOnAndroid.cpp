/*
 * Destroys the object in Start if the platform name is exactly "Android"; there are no fields to
 * describe.
 */
#include "template/helper/DestroyOnAndroid.h"

#include "engine/core/Engine.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"

namespace TamberTemplate::Helper {

void DestroyOnAndroid::Start() {
    if (Engine().Application().platform == "Android") engine::Destroy(gameObject());
}

void DestroyOnAndroid::Describe(engine::TypeBuilder<DestroyOnAndroid>&) {}

NESTWORK_REGISTER(r.Component<DestroyOnAndroid>());

}  // namespace TamberTemplate::Helper
