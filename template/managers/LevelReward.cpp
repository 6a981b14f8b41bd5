/*
 * Pays out a level's price when the game controller reports a win. Start subscribes and OnDestroy
 * unsubscribes; in between, LevelWon looks up the loaded level's data, pays the money, updates the
 * label and finally asks for an ad.
 */
#include "template/managers/LevelReward.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Text.h"
#include "template/data/LevelData.h"
#include "template/managers/GameController.h"
#include "template/managers/LevelManager.h"
#include "template/sdk/TamberAdvManager.h"

namespace TamberTemplate::Managers {

void LevelReward::Describe(engine::TypeBuilder<LevelReward>& t) {
    t.Field("rewardLabel", &LevelReward::rewardLabel);
    t.Field("prefix", &LevelReward::prefix);
    t.Field("suffix", &LevelReward::suffix);
    t.Field("askInterstitial", &LevelReward::askInterstitial);
}

void LevelReward::Start() {
    _game = GameController::Request();
    // The callback captures this, so the listener id is kept for OnDestroy to remove it before the
    // component is gone.
    if (GameController* game = _game.Get()) _listener = game->OnGameWin.Add([this] { LevelWon(); });
}

void LevelReward::OnDestroy() {
    if (GameController* game = _game.Get()) game->OnGameWin.Remove(_listener);
}

void LevelReward::LevelWon() {
    GameController* game = _game.Get();
    LevelManager* levels = LevelManager::Instance();
    const Data::LevelData* data = levels ? levels->ActiveLevelData() : nullptr;
    // Missing level data and a price of 0 or -5 all end as 0, which skips the payment and hides
    // the label.
    _lastReward = data && data->price > 0 ? data->price : 0;
    if (game && _lastReward > 0) game->EarnMoney(_lastReward);
    if (engine::ui::Text* label = rewardLabel.Get()) {
        label->gameObject()->SetActive(_lastReward > 0);
        label->SetText(prefix + std::to_string(_lastReward) + suffix);
    }
    if (askInterstitial)
        if (SDK::TamberAdvManager* ads = SDK::TamberAdvManager::Instance())
            ads->TryToShowLevelEndInterstitial();
}

NESTWORK_REGISTER(r.Component<LevelReward>());

}  // namespace TamberTemplate::Managers
