/*
 * Makes the helper types known to the registry under the TamberTemplate::Helper namespace name.
 */
#include "game/helpers/HelperTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/helpers/Chronometer.h"
#include "game/helpers/ColliderChecker.h"
#include "game/helpers/OnCollision.h"
#include "game/helpers/OnTrigger.h"
#include "game/helpers/Tag.h"
#include "game/helpers/Utils.h"

namespace TamberTemplate::Helper {

void RegisterHelperTypes(engine::TypeRegistry& r) {
    // Tag goes in as a record, unlike the components below. The registered names are strings of
    // their own, so renaming a class in C++ does not change them.
    r.Record<Tag>("Tag", "TamberTemplate::Helper");
    r.Component<Utils>("Utils", "TamberTemplate::Helper");
    r.Component<Chronometer>("Chronometer", "TamberTemplate::Helper");
    r.Component<OnTrigger>("OnTrigger", "TamberTemplate::Helper");
    r.Component<OnCollision>("OnCollision", "TamberTemplate::Helper");
    r.Component<ColliderChecker>("ColliderChecker", "TamberTemplate::Helper");
}

}  // namespace TamberTemplate::Helper
