/*
 * Takes a product box from its waiting state to the moment its product stands in the house. Awake
 * leaves the box still and untappable until SetShaking and EnableColliders are called. A tap
 * reaches Unbox through the Selectable; Unbox starts the lid animations and a delayed call to
 * ReleaseProduct, which swaps the box for its product. _isBoxOpened lets this sequence start once,
 * and the deferred steps hold Refs because their objects may be gone by the time they run.
 */
#include "game/gameplay/ProductBox.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Selectable.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/Tweens.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/House.h"
#include "game/gameplay/HouseFloor.h"
#include "game/gameplay/Product.h"
#include "game/gameplay/Room.h"
#include "sdk/haptics/Haptics.h"

namespace Nestwork {

void ProductBox::Awake() {
    _touchSelectable = GetComponent<engine::Selectable>();
    // Only colliders enabled at this moment are remembered, so one that was already off stays off
    // when EnableColliders runs. The list has to be filled before DisableColliders below, which
    // would otherwise leave nothing to collect.
    for (engine::Collider* c : GetComponentsInChildren<engine::Collider>())
        if (c->IsEnabled()) _colliders.emplace_back(c);
    DisableColliders();
    SetShaking(false);
    if (engine::Selectable* s = _touchSelectable.Get())
        s->OnSelected.AddListener(this, &ProductBox::OnSelected);
    else
        engine::Log::Warning(engine::Format("ProductBox '{}' has no Selectable: it cannot be tapped open",
                                            gameObject()->Name()));
}

void ProductBox::OnDestroy() {
    if (engine::Selectable* s = _touchSelectable.Get())
        s->OnSelected.RemoveListener(this, &ProductBox::OnSelected);
}

void ProductBox::OnSelected(engine::Finger*) {
    Unbox();
}

// Without an animation this does nothing, so onShake fires only when there is a shake to play.
// Each further call with true invokes onShake again.
void ProductBox::SetShaking(bool value) {
    engine::TweenAnimation* shake = shakeAnimation.Get();
    if (!shake) return;
    if (value) {
        shake->Play();
        onShake.Invoke();
    } else {
        shake->Rewind();
        shake->Pause();
    }
}

void ProductBox::SetCollidersEnabled(bool value) {
    for (auto& c : _colliders)
        if (c) c->SetEnabled(value);
}

void ProductBox::EnableColliders() {
    SetCollidersEnabled(true);
}
void ProductBox::DisableColliders() {
    SetCollidersEnabled(false);
}

void ProductBox::Unbox() {
    // A second tap while the lids are still opening ends here; otherwise it would restart the lids
    // and schedule another release.
    if (_isBoxOpened) return;
    SetShaking(false);
    const int n = static_cast<int>(upperLidAnimations.size());
    for (int i = 0; i < n; ++i) {
        engine::TweenAnimation* lid = upperLidAnimations[i].Get();
        if (!lid) continue;
        // The starts are spread over one lidOpenDuration, so the lids overlap: 4 lids at 0.5
        // seconds start at 0, 0.125, 0.25 and 0.375, and the last ends at 0.875. An empty entry is
        // skipped but keeps its slot, because n counts it.
        lid->SetDelay(lidOpenDuration / static_cast<float>(n) * static_cast<float>(i));
        lid->SetDuration(lidOpenDuration);
        lid->PlayForward();
    }
    engine::Ref<ProductBox> self = this;
    // For 4 lids at 0.5 seconds the release comes after 2 seconds, well after the last lid has
    // stopped. With no lids the delay is 0.
    engine::Tweens::DelayedCall(
        lidOpenDuration * static_cast<float>(n),
        [self] {
            if (self) self->ReleaseProduct();
        },
        /*ignoreTimeScale=*/true)
        .SetTarget(this);
    sdk::Haptics::Play(sdk::HapticPreset::Success);
    _isBoxOpened = true;
}

void ProductBox::ReleaseProduct() {
    // Requested first so that the box goes on the early returns below as well. The rest of the
    // method still reads this box's name and transform, so it relies on the object staying usable
    // until the method ends.
    engine::Destroy(gameObject());
    engine::Template* prefab = productPrefab.Get();
    if (!prefab) {
        engine::Log::Error(engine::Format("ProductBox '{}' has no productPrefab: the box opens empty",
                                          gameObject()->Name()));
        return;
    }
    engine::Transform* holder = productHolder ? productHolder.Get() : transform();
    engine::Transform* parent = transform()->Parent();
    // The product becomes a sibling of the box, not its child, so it does not go away with the
    // box.
    engine::GameObject* productObject = engine::Instantiate(*prefab, holder->Position(), holder->Rotation(),
                                                            parent ? parent->gameObject() : nullptr);
    if (!productObject) {
        engine::Log::Error(
            engine::Format("ProductBox '{}': its productPrefab could not be created", gameObject()->Name()));
        return;
    }
    engine::Transform* t = productObject->transform();
    const glm::vec3 scale = t->LocalScale();
    Product* product = productObject->GetComponent<Product>();
    // It lands at the nearest place to its box's where it stands clear of the walls, the pets,
    // the boxes, the labels and the other products (local, in the parent's space).
    glm::vec3 landing(0.0f);
    // Without a House above the product, or with an empty footprint, landing stays zero, which is
    // the parent's own origin.
    if (House* house = productObject->GetComponentInParent<House>()) {
        const glm::vec3 home = parent ? parent->Position() : glm::vec3(0.0f);
        const FloorRect drawn = HouseFloor::Drawn(*productObject);
        if (!drawn.Empty()) {
            // Moves the footprint from where the product was created to the placement. The
            // rectangle's centre need not be the product's pivot, so the correction is measured
            // between centres and then applied to the pivot. For example, with creation at x 4 and
            // home at x 5 the rectangle moves by 1; if its centre is then 5.2 and the free spot is
            // 5.7, shift is 0.5 and the product lands at 5.5.
            const FloorRect atHome = drawn.Moved(glm::vec2(home.x - t->Position().x, home.z - t->Position().z));
            const glm::vec2 at = HouseFloor::FreeSpotNear(*house, atHome.Center(), atHome.Half(), productObject);
            const glm::vec2 shift = at - atHome.Center();
            // The second component of the floor vectors is world z, and the height stays that of
            // the placement.
            const glm::vec3 target = home + glm::vec3(shift.x, 0.0f, shift.y);
            landing = parent ? parent->InverseTransformPoint(target) : target;
            // Tells the product where it will stand while it is still in the air; the end of the
            // settling move clears this again.
            if (product) product->SetRestingFootprint(atHome.Moved(shift));
        }
    }
    // Zeroed only after the full scale was saved and the footprint measured, since both are taken
    // from the product at its normal size.
    t->SetLocalScale(glm::vec3(0.0f));
    engine::Tweens::Scale(t, scale, initialJumpDuration);
    const float half = initialJumpDuration * 0.5f;
    engine::Ref<engine::Transform> productTransform = t;
    engine::Ref<Product> landed = product;
    // The jump ends one unit above the landing place, and the elastic move then drops it the rest
    // of the way. At 0.5 seconds each part takes 0.25, so growth and settling end together.
    engine::Tweens::LocalJump(t, landing + glm::vec3(0.0f, 1.0f, 0.0f), initialJumpPower, 1, half)
        .OnComplete([productTransform, landed, half, landing] {
            if (!productTransform) return;
            engine::Tweens::LocalMove(productTransform.Get(), landing, half)
                .SetEase(engine::Ease::OutElastic)
                .OnComplete([landed] {
                    if (landed) landed->SetRestingFootprint(std::nullopt);
                });
            // Completion is checked when the jump ends, while the settling move is only starting.
            if (GameManager* manager = GameManager::Instance()) manager->CheckHouseCompleted();
        });

    // An object without a Product still grows and lands; it just gets no rooms, legendary flag or
    // particles.
    if (product) {
        product->SetTargetRooms(targetRooms);
        product->SetLegendary(containsLegendaryProduct);
        product->PlaySpawnParticles();
    } else {
        engine::Log::Error(
            engine::Format("ProductBox '{}': its productPrefab has no Product", gameObject()->Name()));
    }
}

void ProductBox::Describe(engine::TypeBuilder<ProductBox>& t) {
    using engine::FieldFlags::Private;
    using engine::FieldFlags::Transient;
    t.Field("upperLidAnimations", &ProductBox::upperLidAnimations, Private);
    t.Field("lidOpenDuration", &ProductBox::lidOpenDuration, Private);
    t.Field("initialJumpPower", &ProductBox::initialJumpPower, Private);
    t.Field("initialJumpDuration", &ProductBox::initialJumpDuration, Private);
    t.Field("productPrefab", &ProductBox::productPrefab);
    t.Field("productHolder", &ProductBox::productHolder, Private);
    t.Field("containsLegendaryProduct", &ProductBox::containsLegendaryProduct, Private);
    t.Field("shakeAnimation", &ProductBox::shakeAnimation, Private);
    t.Field("targetRooms", &ProductBox::targetRooms, Private);
    t.Field("boxPlacement", &ProductBox::boxPlacement);
    t.Field("onShake", &ProductBox::onShake);
    // Runtime state set by Unbox. The Selectable and the collider list are not registered at all,
    // because Awake finds them again.
    t.Field("_isBoxOpened", &ProductBox::_isBoxOpened, Private | Transient);
    t.Method("Unbox", &ProductBox::Unbox);
    t.Method("SetShaking", &ProductBox::SetShaking);
    t.Method("EnableColliders", &ProductBox::EnableColliders);
    t.Method("DisableColliders", &ProductBox::DisableColliders);
}

NESTWORK_REGISTER(r.Component<ProductBox>());

}  // namespace Nestwork
