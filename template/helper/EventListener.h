#pragma once
// EventListener: forwards one notification of the game controller to a bindable event whose
// listeners are set in data, so a designer can react to it without code. Before its first
// frame it subscribes to the notification that EventType names on GameController::Instance();
// the integer of OnLevelChanged / OnMoneyChanged is dropped. It unsubscribes when destroyed.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/events/BindableEvent.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace TamberTemplate::Managers {
class GameController;
}

namespace TamberTemplate::Helper {

class EventListener : public engine::Component {
public:
    enum class EventTypes {
        OnGameStarted = 0,
        OnGameWin = 1,
        OnGameLost = 2,
        OnGameRestarted = 3,
        OnNewLevelLoaded = 4,
        OnLevelChanged = 5,
        OnMoneyChanged = 6,
    };

    EventTypes EventType = EventTypes::OnGameStarted;  // the notification forwarded
    engine::BindableEvent<> Event;                     // invoked at each raise

    static void Describe(engine::TypeBuilder<EventListener>& t);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Forward();
    void ForwardDroppingValue(int value);

    engine::Ref<Managers::GameController> _gameController;
};

}  // namespace TamberTemplate::Helper
