/*
 * Turns the state of GameManager and WorkerManager into a phase number every frame and writes the
 * matching hint to a Text component only when that number changes. Awake finds the label, Update
 * picks the phase, and both go through Show.
 */
#include "game/ui/PhaseHint.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/WorkerManager.h"

namespace Nestwork {

void PhaseHint::Describe(engine::TypeBuilder<PhaseHint>& t) {
    t.Field("vehicleHint", &PhaseHint::vehicleHint);
    t.Field("houseHint", &PhaseHint::houseHint);
}

void PhaseHint::Awake() {
    _text = GetComponent<engine::ui::Text>();
    if (!_text)
        engine::Log::Warning(
            engine::Format("PhaseHint on '{}' has no Text on its object: add one for the hint to show",
                           gameObject()->Name()));
    Show(0);
}

void PhaseHint::Update() {
    const GameManager* phases = GameManager::Instance();
    const bool house = phases && phases->State() == GameState::House;
    // Nothing to do while the boxes are being carried in: no hint.
    const WorkerManager* workers = house ? nullptr : WorkerManager::Instance();
    // Asked only outside the house phase; once there, IsHouseComplete alone decides between
    // houseHint and the blank.
    if (workers && workers->IsCarryShown()) return Show(2);
    Show(house ? (phases->IsHouseComplete() ? 2 : 1) : 0);
}

void PhaseHint::Show(int phase) {
    // _shownPhase starts at -1, so the Show(0) in Awake passes this test and writes vehicleHint.
    if (phase == _shownPhase) return;
    _shownPhase = phase;
    if (engine::ui::Text* text = _text.Get()) text->SetText(HintFor(phase));
}

NESTWORK_REGISTER(r.Component<PhaseHint>());

}  // namespace Nestwork
