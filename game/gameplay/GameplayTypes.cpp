/*
 * Enters the gameplay enums and components into the registry passed in, under explicit type names
 * and the Nestwork namespace. It is a plain list without conditions or state of its own, and a
 * component's fields are described in that component's Describe, not here.
 */
#include "game/gameplay/GameplayTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/gameplay/CollectPoint.h"
#include "game/gameplay/Cradle.h"
#include "game/gameplay/CradlePlate.h"
#include "game/gameplay/DragObstacle.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/GameState.h"
#include "game/gameplay/House.h"
#include "game/gameplay/OutlineState.h"
#include "game/gameplay/Product.h"
#include "game/gameplay/ProductBox.h"
#include "game/gameplay/Room.h"
#include "game/gameplay/UINode.h"
#include "game/gameplay/UINodeHolder.h"
#include "game/gameplay/Vehicle.h"
#include "game/gameplay/Worker.h"
#include "game/gameplay/WorkerManager.h"

namespace Nestwork {

void RegisterGameplayTypes(engine::TypeRegistry& r) {
    r.Enum<GameState>("GameState", {{"Vehicle", 0}, {"House", 1}}, "Nestwork");
    // The numbers repeat the values of the enum class by hand. Adding or renumbering an enumerator
    // means changing this table too, or reflected names and C++ values drift apart.
    r.Enum<OutlineState>("OutlineState", {{"Default", 0}, {"Correct", 1}, {"Incorrect", 2}}, "Nestwork");
    r.Component<GameManager>("GameManager", "Nestwork");
    r.Component<House>("House", "Nestwork");
    r.Component<Room>("Room", "Nestwork");
    r.Component<Product>("Product", "Nestwork");
    r.Component<ProductBox>("ProductBox", "Nestwork");
    r.Component<Cradle>("Cradle", "Nestwork");
    r.Component<CradlePlate>("CradlePlate", "Nestwork");
    r.Component<Vehicle>("Vehicle", "Nestwork");
    r.Component<DragObstacle>("DragObstacle", "Nestwork");
    r.Component<Worker>("Worker", "Nestwork");
    r.Component<WorkerManager>("WorkerManager", "Nestwork");
    r.Component<CollectPoint>("CollectPoint", "Nestwork");
    r.Component<UINode>("UINode", "Nestwork");
    r.Component<UINodeHolder>("UINodeHolder", "Nestwork");
}

}  // namespace Nestwork
