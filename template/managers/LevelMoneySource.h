#pragma once
// LevelMoneySource: the component that holds the money collected during the current level (the
// house game's GameManager derives from it). The level-money text shows it and follows its
// changes without knowing the game's class. The first source created in a run registers itself
// (in the engine's per-run storage) when it wakes.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/events/Notification.h"

namespace TamberTemplate::Managers {

class LevelMoneySource : public engine::Component {
public:
    engine::Notification<int> levelMoneyChanged;  // raised with the new value when the level money is set

    // Money collected during the level.
    virtual int LevelMoney() const = 0;
    // Sets the money collected during the level (and raises levelMoneyChanged). A source that
    // does not take changes logs a warning naming its class and keeps its value.
    virtual void SetLevelMoney(int value);

    // The registered source without searching; warns ("There is no instance of LevelMoneySource
    // in the scene") and returns nullptr when there is none.
    static LevelMoneySource* Request();

protected:
    // Registers this component when no source is registered yet.
    void Awake() override;
};

}  // namespace TamberTemplate::Managers
