/*
 * Destroys the object of a non-debug build already in Awake, whereas DestroyOnDebug decides in
 * Start; there are no fields to describe.
 */
#include "template/helper/DestroyOnRelease.h"

#include "engine/core/Engine.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"

namespace TamberTemplate::Helper {

void DestroyOnRelease::Awake() {
    if (!Engine().Application().isDebugBuild) engine::Destroy(gameObject());
}

void DestroyOnRelease::Describe(engine::TypeBuilder<DestroyOnRelease>&) {}

NESTWORK_REGISTER(r.Component<DestroyOnRelease>());

}  // namespace TamberTemplate::Helper
