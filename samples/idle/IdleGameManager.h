#pragma once
// IdleGameManager: the idle sample's level money, i.e. the money the player carries in the
// current yard (what the pieces on the player's back are worth). Picking a piece up adds 1,
// paying one into a deposit area takes 1; every newly loaded level starts from 0, like the
// player's money stack. Not saved: carried money is lost when the app closes, paid money is not.
#include "engine/core/Object.h"
#include "template/managers/LevelMoneySource.h"
#include "template/managers/Singleton.h"

namespace engine {
template <class T>
class TypeBuilder;
}
namespace TamberTemplate::Managers {
class GameController;
}

namespace Samples::Idle {

class IdleGameManager
    : public TamberTemplate::Managers::Singleton<IdleGameManager,
                                                 TamberTemplate::Managers::LevelMoneySource> {
public:
    // Money carried in the current level.
    int LevelMoney() const override { return _levelMoney; }
    // Sets it and raises levelMoneyChanged.
    void SetLevelMoney(int value) override;

    static void Describe(engine::TypeBuilder<IdleGameManager>& t);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void HandleNewLevelLoaded();

    int _levelMoney = 0;
    engine::Ref<TamberTemplate::Managers::GameController> _gameController;
};

}  // namespace Samples::Idle
