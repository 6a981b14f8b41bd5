/*
 * Keeps a label showing either the total or the level money. Start picks one source by type,
 * subscribes to it and writes the current amount; after that the change event drives the text.
 */
#include "game/ui/MoneyText.h"

#include <string>

#include "engine/reflect/TypeBuilder.h"
#include "game/core/GameController.h"
#include "game/gameplay/GameManager.h"

namespace TamberTemplate::UI {

void MoneyText::Describe(engine::TypeBuilder<MoneyText>& t) {
    t.Base<TextController>();
    t.Field("type", &MoneyText::type);
}

void MoneyText::Start() {
    if (type == Types::LevelMoney) {
        _gameManager = Nestwork::GameManager::Request();
        Nestwork::GameManager* manager = _gameManager.Get();
        if (!manager) return;
        manager->levelMoneyChanged.Add(this, &MoneyText::MoneyIsChanged);
        // The subscription covers later changes, so the amount held now is written directly.
        UpdateText(std::to_string(manager->LevelMoney()));
        return;
    }
    _gameController = Managers::GameController::Request();
    Managers::GameController* game = _gameController.Get();
    if (!game) return;
    game->OnMoneyChanged.Add(this, &MoneyText::MoneyIsChanged);
    UpdateText(std::to_string(game->Money()));
}

void MoneyText::OnDestroy() {
    // Start fills at most one of the two references, so this finds the source subscribed to even
    // if type has changed since.
    if (Managers::GameController* game = _gameController.Get())
        game->OnMoneyChanged.Remove(this, &MoneyText::MoneyIsChanged);
    else if (Nestwork::GameManager* manager = _gameManager.Get())
        manager->levelMoneyChanged.Remove(this, &MoneyText::MoneyIsChanged);
}

void MoneyText::MoneyIsChanged(int amount) { UpdateText(std::to_string(amount)); }

}  // namespace TamberTemplate::UI
