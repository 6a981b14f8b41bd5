/*
 * Keeps a text in step with the level number, from Start until the object is destroyed.
 */
#include "template/ui/LevelText.h"

#include <string>

#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "template/managers/GameController.h"

namespace TamberTemplate::UI {

void LevelText::Describe(engine::TypeBuilder<LevelText>& t) {
    t.Base<TextController>();
}

void LevelText::Start() {
    _gameController = Managers::GameController::Request();
    Managers::GameController* game = _gameController.Get();
    if (!game) return;
    game->OnLevelChanged.Add(this, &LevelText::LevelIsChanged);
    // The event reports only later changes, so the present level is written once here. Index 0
    // reads "1".
    UpdateText(std::to_string(game->Level() + 1));
}

// Undoes the subscription made in Start; if no controller was found there, the reference is empty
// and nothing is removed.
void LevelText::OnDestroy() {
    if (Managers::GameController* game = _gameController.Get())
        game->OnLevelChanged.Remove(this, &LevelText::LevelIsChanged);
}

void LevelText::LevelIsChanged(int level) {
    UpdateText(std::to_string(level + 1));
}

NESTWORK_REGISTER(r.Component<LevelText>());

}  // namespace TamberTemplate::UI
