// One line per game folder that declares types. Add yours here (keep it in folder order).
#include "game/GameTypes.h"

#include "engine/reflect/EngineTypes.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/controllers/ControllerTypes.h"
#include "game/core/CoreTypes.h"
#include "game/gameplay/GameplayTypes.h"
#include "game/helpers/HelperTypes.h"
#include "game/services/ServiceTypes.h"
#include "game/ui/GameUiTypes.h"
#include "game/ui/tutorial/TutorialTypes.h"

void RegisterGameTypes() {
    engine::RegisterEngineTypes();
    engine::TypeRegistry& r = engine::TypeRegistry::Global();
    RegisterControllerTypes(r);
    RegisterCoreTypes(r);
    Nestwork::RegisterGameplayTypes(r);
    TamberTemplate::Helper::RegisterHelperTypes(r);
    RegisterServiceTypes(r);
    TamberTemplate::UI::RegisterGameUiTypes(r);
    TamberTemplate::UI::RegisterTutorialTypes(r);
}
