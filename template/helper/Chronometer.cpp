/*
 * Registers the marker component, which needs no field description.
 */
#include "template/helper/Chronometer.h"

#include "engine/reflect/Registration.h"
namespace TamberTemplate::Helper {

NESTWORK_REGISTER(r.Component<Chronometer>());

}  // namespace TamberTemplate::Helper
