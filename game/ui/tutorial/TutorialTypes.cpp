/*
 * Registers the swipe tutorial and the finger simulator as components under the TamberTemplate::UI
 * namespace name.
 */
#include "game/ui/tutorial/TutorialTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/ui/tutorial/FingerSimulator.h"
#include "game/ui/tutorial/SwipeTutorial.h"

namespace TamberTemplate::UI {

void RegisterTutorialTypes(engine::TypeRegistry& r) {
    r.Component<SwipeTutorial>("SwipeTutorial", "TamberTemplate::UI");
    r.Component<FingerSimulator>("FingerSimulator", "TamberTemplate::UI");
}

}  // namespace TamberTemplate::UI
