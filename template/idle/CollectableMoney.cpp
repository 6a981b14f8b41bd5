/*
 * Turns the first touch by the player into one stacked piece and one unit of level money. The
 * disabled collider and _isCollected both keep the piece from counting twice.
 */
#include "template/idle/CollectableMoney.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "template/idle/MoneyStack.h"
#include "template/managers/LevelMoneySource.h"

namespace ActionIdleMovement {

void CollectableMoney::OnTriggerEnter(engine::Collider& other) {
    if (_isCollected || !other.gameObject()->CompareTag(PLAYER_TAG)) return;
    if (engine::Collider* own = GetComponent<engine::Collider>()) own->SetEnabled(false);
    // CollectMoney makes the piece a child of the stack even when the grid has no free slot; the
    // money below counts either way.
    if (MoneyStack* stack = other.gameObject()->GetComponentInParent<MoneyStack>())
        stack->CollectMoney(gameObject());
    if (auto* money = TamberTemplate::Managers::LevelMoneySource::Request())
        money->SetLevelMoney(money->LevelMoney() + 1);
    _isCollected = true;
}

void CollectableMoney::Describe(engine::TypeBuilder<CollectableMoney>& t) {
    t.Field("_isCollected", &CollectableMoney::_isCollected, engine::FieldFlags::Private);
}

NESTWORK_REGISTER(r.Component<CollectableMoney>());

}  // namespace ActionIdleMovement
