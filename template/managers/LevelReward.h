#pragma once
// LevelReward: what a won level gives. On every OnGameWin of the game controller it adds the
// price of the level's LevelData to the player's money (EarnMoney, saved at once), shows the
// amount on rewardLabel as prefix + amount + suffix (e.g. "+125") and asks the ad manager's
// level-end interstitial rule. A level without level data, or with a price of 0 or less, earns
// nothing and hides the label.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/events/Notification.h"

namespace engine {
template <class T>
class TypeBuilder;
}
namespace engine::ui {
class Text;
}

namespace TamberTemplate::Managers {

class GameController;

class LevelReward : public engine::Component {
public:
    engine::Ref<engine::ui::Text> rewardLabel;  // editor; shows the amount earned, or none
    std::string prefix = "+";                   // editor; put in front of the amount
    std::string suffix;                         // editor; put after it
    bool askInterstitial = true;                // editor; ask the level-end interstitial rule

    // The money the last won level gave (0 before any win).
    int LastReward() const { return _lastReward; }

    static void Describe(engine::TypeBuilder<LevelReward>& t);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void LevelWon();

    engine::Ref<GameController> _game;
    engine::ListenerId _listener = 0;
    int _lastReward = 0;
};

}  // namespace TamberTemplate::Managers
