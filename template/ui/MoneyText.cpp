/*
 * Shows one of two money amounts as plain digits. The type field, read once in Start, picks the
 * source; after that the source's change event carries each new amount to the text, and OnDestroy
 * detaches from it.
 */
#include "template/ui/MoneyText.h"

#include <string>

#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "template/managers/GameController.h"
#include "template/managers/LevelMoneySource.h"

namespace TamberTemplate::UI {

void MoneyText::Describe(engine::TypeBuilder<MoneyText>& t) {
    t.Base<TextController>();
    t.Field("type", &MoneyText::type);
}

void MoneyText::Start() {
    // Each path fills only its own reference, and the early return keeps the level-money text away
    // from the player's total. Changing type after Start has no effect on the source.
    if (type == Types::LevelMoney) {
        _levelMoney = Managers::LevelMoneySource::Request();
        Managers::LevelMoneySource* manager = _levelMoney.Get();
        if (!manager) return;
        manager->levelMoneyChanged.Add(this, &MoneyText::MoneyIsChanged);
        UpdateText(std::to_string(manager->LevelMoney()));
        return;
    }
    _gameController = Managers::GameController::Request();
    Managers::GameController* game = _gameController.Get();
    if (!game) return;
    game->OnMoneyChanged.Add(this, &MoneyText::MoneyIsChanged);
    UpdateText(std::to_string(game->Money()));
}

// At most one reference was set in Start, so whichever still yields an object is the source to
// detach from.
void MoneyText::OnDestroy() {
    if (Managers::GameController* game = _gameController.Get())
        game->OnMoneyChanged.Remove(this, &MoneyText::MoneyIsChanged);
    else if (Managers::LevelMoneySource* manager = _levelMoney.Get())
        manager->levelMoneyChanged.Remove(this, &MoneyText::MoneyIsChanged);
}

void MoneyText::MoneyIsChanged(int amount) {
    UpdateText(std::to_string(amount));
}

// The numbers here must match the values of Types.
NESTWORK_REGISTER(r.Enum<MoneyText::Types>({{"TotalMoney", 0}, {"LevelMoney", 1}}, "MoneyText.Types"));
NESTWORK_REGISTER(r.Component<MoneyText>());

}  // namespace TamberTemplate::UI
