/*
 * Turns the contacts of a plate into stumbles of the cradle above it. Awake finds that cradle once
 * and keeps a reference, and OnCollisionEnter does nothing when there is none or it is gone.
 */
#include "game/gameplay/CradlePlate.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collision.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/gameplay/Cradle.h"
#include "game/gameplay/ProductBox.h"

namespace Nestwork {

void CradlePlate::Awake() {
    _cradle = GetComponentInParent<Cradle>();
}

void CradlePlate::OnCollisionEnter(const engine::Collision& collision) {
    if (isSideCollider) return;
    Cradle* own = _cradle.Get();
    engine::GameObject* other = collision.gameObject;
    if (!own || !other) return;
    ProductBox* box = other->GetComponent<ProductBox>();
    Cradle* otherCradle = other->GetComponentInParent<Cradle>();
    // Another part of its own cradle, or its own box, is not foreign.
    const bool ownBox = box != nullptr && box == own->productBox.Get();
    // An object below no cradle gives a null otherCradle, which also differs from own, so plain
    // scenery triggers the stumble as well.
    if (otherCradle != own && !ownBox) own->Stumble();
}

void CradlePlate::Describe(engine::TypeBuilder<CradlePlate>& t) {
    t.Field("isSideCollider", &CradlePlate::isSideCollider, engine::FieldFlags::Private);
}

NESTWORK_REGISTER(r.Component<CradlePlate>());

}  // namespace Nestwork
