/*
 * Passes one chosen notification of the scene's GameController on to Event, whose listeners take
 * no arguments. Start looks up the controller, keeps a reference to it and subscribes one of two
 * private handlers, depending on whether the notification carries an integer. From then on a raise
 * runs through that handler into Event.Invoke(). OnDestroy uses the kept reference to leave again,
 * so it has work to do only after a Start that found a controller.
 */
#include "template/helper/EventListener.h"

#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "template/managers/GameController.h"

namespace TamberTemplate::Helper {

void EventListener::Describe(engine::TypeBuilder<EventListener>& t) {
    t.Field("EventType", &EventListener::EventType);
    t.Field("Event", &EventListener::Event);
}

void EventListener::Start() {
    Managers::GameController* game = Managers::GameController::Instance();
    if (!game) {
        engine::Log::Error(
            "EventListener: there is no GameController in the scene, so there is nothing to forward");
        return;
    }
    _gameController = game;
    // EventType is read once, here: changing it later does not move the subscription. A value
    // outside the enum matches no case and subscribes to nothing.
    switch (EventType) {
        case EventTypes::OnGameStarted:
            game->OnGameStarted.Add(this, &EventListener::Forward);
            break;
        case EventTypes::OnGameWin:
            game->OnGameWin.Add(this, &EventListener::Forward);
            break;
        case EventTypes::OnGameLost:
            game->OnGameLost.Add(this, &EventListener::Forward);
            break;
        case EventTypes::OnGameRestarted:
            game->OnGameRestarted.Add(this, &EventListener::Forward);
            break;
        case EventTypes::OnNewLevelLoaded:
            game->OnNewLevelLoaded.Add(this, &EventListener::Forward);
            break;
        // This notification and the next pass an int, which Forward() could not accept.
        case EventTypes::OnLevelChanged:
            game->OnLevelChanged.Add(this, &EventListener::ForwardDroppingValue);
            break;
        case EventTypes::OnMoneyChanged:
            game->OnMoneyChanged.Add(this, &EventListener::ForwardDroppingValue);
            break;
    }
}

void EventListener::OnDestroy() {
    // A destroyed bridge must not be called: leave every notification it joined.
    Managers::GameController* game = _gameController.Get();
    // Null when Start found no controller or when the controller went first.
    if (!game) return;
    // All seven are left, not just the one EventType names, because the field may have changed
    // since Start.
    game->OnGameStarted.RemoveAllOf(this);
    game->OnGameWin.RemoveAllOf(this);
    game->OnGameLost.RemoveAllOf(this);
    game->OnGameRestarted.RemoveAllOf(this);
    game->OnNewLevelLoaded.RemoveAllOf(this);
    game->OnLevelChanged.RemoveAllOf(this);
    game->OnMoneyChanged.RemoveAllOf(this);
}

void EventListener::Forward() {
    Event.Invoke();
}

void EventListener::ForwardDroppingValue(int) {
    Event.Invoke();
}

// These numbers must stay equal to the enum's values in the header, or a name would select another
// notification.
NESTWORK_REGISTER(r.Enum<EventListener::EventTypes>({{"OnGameStarted", 0},
                                                     {"OnGameWin", 1},
                                                     {"OnGameLost", 2},
                                                     {"OnGameRestarted", 3},
                                                     {"OnNewLevelLoaded", 4},
                                                     {"OnLevelChanged", 5},
                                                     {"OnMoneyChanged", 6}},
                                                    "EventListener.EventTypes"));
NESTWORK_REGISTER(r.Component<EventListener>());

}  // namespace TamberTemplate::Helper
