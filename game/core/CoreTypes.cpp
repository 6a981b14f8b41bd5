/*
 * Registers the core enums, then the components, then the data assets in the registry it is given.
 * The types come from several namespaces, so each call spells out its own namespace string instead
 * of sharing one.
 */
#include "game/core/CoreTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/core/DummyPlayerController.h"
#include "game/core/EventListener.h"
#include "game/core/GameController.h"
#include "game/core/InputController.h"
#include "game/core/LevelController.h"
#include "game/core/LevelData.h"
#include "game/core/LevelManager.h"
#include "game/core/TamberSettings.h"

void RegisterCoreTypes(engine::TypeRegistry& r) {
    using namespace TamberTemplate;
    r.Enum<Managers::ManagerOptions>("ManagerOptions", {{"SingleScene", 0}, {"MultiScene", 1}},
                                     "TamberTemplate::Managers");
    // The enum is nested in EventListener but is registered under its bare name, with the
    // namespace string leaving out the class. The numbers must match the enumerators, so a new
    // event needs an entry here too.
    r.Enum<Helper::EventListener::EventTypes>("EventTypes",
                                              {{"OnGameStarted", 0},
                                               {"OnGameWin", 1},
                                               {"OnGameLost", 2},
                                               {"OnGameRestarted", 3},
                                               {"OnNewLevelLoaded", 4},
                                               {"OnLevelChanged", 5},
                                               {"OnMoneyChanged", 6}},
                                              "TamberTemplate::Helper");
    r.Component<Managers::GameController>("GameController", "TamberTemplate::Managers");
    r.Component<Managers::LevelManager>("LevelManager", "TamberTemplate::Managers");
    r.Component<Managers::InputController>("InputController", "TamberTemplate::Managers");
    // The one type here registered under "Nestwork"; the other namespace strings start with
    // TamberTemplate.
    r.Component<Nestwork::LevelController>("LevelController", "Nestwork");
    r.Component<Helper::EventListener>("EventListener", "TamberTemplate::Helper");
    r.Component<Controllers::DummyPlayerController>("DummyPlayerController", "TamberTemplate::Controllers");
    // Data assets go through Asset, not Component: they are read from their own documents and are
    // not attached to an object.
    r.Asset<Data::LevelData>("LevelData", "TamberTemplate::Data");
    r.Asset<Data::TamberSettings>("TamberSettings", "TamberTemplate::Data");
}
