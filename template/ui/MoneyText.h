#pragma once
// MoneyText: a text controller that shows an amount of money and follows its changes: the
// player's money (TotalMoney: GameController Money and OnMoneyChanged) or the money of the
// current level (LevelMoney: the level money source, the house game's GameManager, and its
// levelMoneyChanged). Without the source it
// shows nothing.
#include "engine/core/Object.h"
#include "template/ui/TextController.h"

namespace engine {
template <class T>
class TypeBuilder;
}
namespace TamberTemplate::Managers {
class GameController;
class LevelMoneySource;
}  // namespace TamberTemplate::Managers

namespace TamberTemplate::UI {

class MoneyText : public TextController {
public:
    enum class Types { TotalMoney = 0, LevelMoney = 1 };

    Types type = Types::TotalMoney;  // editor; which amount is shown

    static void Describe(engine::TypeBuilder<MoneyText>& t);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void MoneyIsChanged(int amount);

    engine::Ref<Managers::GameController> _gameController;
    engine::Ref<Managers::LevelMoneySource> _levelMoney;
};

}  // namespace TamberTemplate::UI
