/*
 * Shows the level-start screen when a level has loaded and turns a fresh first touch into the
 * start of the run. Update filters the touch by phase and by what lies under it, then calls
 * StartGame; it does not hide the screen itself, as the OnGameStarted listener does that.
 */
#include "template/ui/LevelStartUIController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace TamberTemplate::UI {

void LevelStartUIController::Describe(engine::TypeBuilder<LevelStartUIController>& t) {
    t.Base<UIElement>();
}

void LevelStartUIController::Initialize() {
    UIElement::Initialize();
    Managers::GameController* game = Managers::GameController::Instance();
    if (!game) return;
    Listen(game, game->OnNewLevelLoaded, [this] { NewLevelLoaded(); });
    Listen(game, game->OnGameStarted, [this] { Deactivate(); });
}

void LevelStartUIController::NewLevelLoaded() {
    Managers::GameController* game = Managers::GameController::Instance();
    // Without a controller the test fails and the screen is shown; only a run known to be in
    // progress keeps it hidden.
    if (game && game->IsGameStarted()) return;
    Activate();
}

void LevelStartUIController::Update() {
    if (!isActive || engine::Input::TouchCount() < 1) return;
    const engine::Touch touch = engine::Input::GetTouch(0);
    // Held and ending touches stop here, so a finger still down from the screen before does not
    // start a run.
    if (touch.phase != engine::TouchPhase::Began) return;
    // A touch on a button or panel of the screen (settings, store) is that control's, not a start.
    if (engine::ui::IsPointerOverUI(touch.position) || IsTouchForAControl(touch.position)) return;
    if (Managers::GameController* game = Managers::GameController::Instance()) game->StartGame();
}

// Looks at the topmost graphic under the point. With no UI system or no hit the touch belongs to
// the scene and the answer is false.
bool LevelStartUIController::IsTouchForAControl(glm::vec2 screenPixels) const {
    engine::ui::UISystem* ui = Engine().FindSystem<engine::ui::UISystem>();
    engine::ui::Graphic* hit = ui ? ui->RaycastTop(screenPixels) : nullptr;
    if (!hit) return false;
    // The hit is often a child of the control, such as a button's label, so the search climbs to
    // the root. Buttons are tested before ownership because a button on this very screen must also
    // keep its touch. A disabled button does not count, and the climb goes on past it.
    for (engine::GameObject* go = hit->gameObject(); go; go = go->Parent())
        for (engine::ui::Button* button : go->GetComponents<engine::ui::Button>())
            if (button->IsActiveAndEnabled()) return true;
    return !IsOwnObject(*hit->gameObject());
}

bool LevelStartUIController::IsOwnObject(const engine::GameObject& object) const {
    const engine::Transform* at = object.transform();
    if (at->IsChildOf(transform())) return true;
    // The screen's objects listed in uiObjects may lie outside this transform's hierarchy, so each
    // one's subtree is checked as well.
    for (const engine::Ref<engine::ui::RectTransform>& own : uiObjects)
        if (const engine::ui::RectTransform* rect = own.Get();
            rect && at->IsChildOf(rect->gameObject()->transform()))
            return true;
    return false;
}

NESTWORK_REGISTER(r.Component<LevelStartUIController>());

}  // namespace TamberTemplate::UI
