#pragma once
// RunnerGame: the runner sample's keeper of the money collected during a level (coins picked up,
// then the crowd's worth at the finish line). One per scene; the level-money text shows it
// (MoneyText with type LevelMoney), and it starts again from 0 at every new level.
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

namespace Samples::Runner {

class RunnerGame
    : public TamberTemplate::Managers::Singleton<RunnerGame, TamberTemplate::Managers::LevelMoneySource> {
public:
    // Money collected in the current level.
    int LevelMoney() const override { return _levelMoney; }
    // Adds to the level's money (negative amounts are ignored) and tells the level-money text.
    void AddLevelMoney(int amount);
    // Sets the level's money back to 0.
    void ResetLevelMoney();

    static void Describe(engine::TypeBuilder<RunnerGame>& t);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    int _levelMoney = 0;
    engine::Ref<TamberTemplate::Managers::GameController> _gameController;
    engine::ListenerId _newLevelListener = 0;
};

}  // namespace Samples::Runner
