/*
 * Two game notifications drive this screen: the start of a run may show it and a win hides it,
 * both through the inherited Activate and Deactivate.
 */
#include "template/ui/TutorialUIController.h"

#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "template/data/LevelData.h"
#include "template/managers/LevelManager.h"

namespace TamberTemplate::UI {

void TutorialUIController::Describe(engine::TypeBuilder<TutorialUIController>& t) {
    t.Base<UIElement>();
}

void TutorialUIController::Initialize() {
    UIElement::Initialize();
    Managers::GameController* game = Managers::GameController::Instance();
    if (!game) return;
    Listen(game, game->OnGameWin, [this] { Deactivate(); });
    Listen(game, game->OnGameStarted, [this] { GameStarted(); });
}

void TutorialUIController::GameStarted() {
    Managers::LevelManager* levels = Managers::LevelManager::Instance();
    // The level data is read at each start, so the choice follows the level active then; without a
    // level manager or data the screen stays as it is.
    const Data::LevelData* data = levels ? levels->ActiveLevelData() : nullptr;
    if (data && data->hasTutorial) Activate();
}

NESTWORK_REGISTER(r.Component<TutorialUIController>());

}  // namespace TamberTemplate::UI
