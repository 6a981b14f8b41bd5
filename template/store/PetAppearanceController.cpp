/*
 * Start hands over to a coroutine that subscribes to the store, waits a frame and sends the active
 * item through ItemSelected, the path later selections also take. ItemSelected filters by type,
 * asks TextureOf for the texture and writes it to the renderer's material. The store reference and
 * listener id are kept so that OnDestroy can undo the subscription.
 */
#include "template/store/PetAppearanceController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "template/store/StoreController.h"
#include "template/store/PetData.h"
#include "template/store/StoreItem.h"

namespace TamberTemplate::Store {

void PetAppearanceController::Start() {
    StartRoutine(PutOnActiveItem());
}

engine::Routine PetAppearanceController::PutOnActiveItem() {
    _store = StoreController::Instance();
    if (StoreController* store = _store.Get()) {
        // The listener captures a Ref and tests it on each call, so a selection is skipped once
        // the Ref no longer yields this component.
        engine::Ref<PetAppearanceController> self = this;
        _listener = store->OnItemSelected.AddListener([self](StoreItemType type, StoreItem* item) {
            if (PetAppearanceController* pet = self.Get()) pet->ItemSelected(type, item);
        });
    }
    co_await engine::NextFrame();
    // The store is looked up again because it may have gone during the wait. A null active item is
    // ignored by ItemSelected.
    if (StoreController* store = _store.Get())
        ItemSelected(ItemType(), store->GetActiveItemOfType(ItemType()));
}

void PetAppearanceController::OnDestroy() {
    if (StoreController* store = _store.Get()) store->OnItemSelected.RemoveListener(_listener);
}

void PetAppearanceController::ItemSelected(StoreItemType type, StoreItem* item) {
    if (type != ItemType() || !item) return;
    engine::Texture* texture = TextureOf(*item);
    if (!texture) {
        engine::Log::Error("Item " + item->Key + " has no " + StoreItemTypeName(ItemType()) +
                           " texture; the pet keeps its look");
        return;
    }
    engine::MeshRenderer* renderer = GetComponent<engine::MeshRenderer>();
    if (!renderer) {
        engine::Log::Error(gameObject()->Name() + ": a pet's look needs a MeshRenderer on the same object");
        return;
    }
    renderer->GetMaterial()->SetTexture("_MainTex", texture);
}

engine::Texture* PetAppearanceController::TextureOf(const StoreItem& item) const {
    const auto* pet = dynamic_cast<const PetData*>(&item);
    // An item that is not PetData fails the cast and gives nullptr; the type check keeps a dog's
    // texture off the cat.
    return pet && pet->GetItemType() == ItemType() ? pet->PetTexture() : nullptr;
}

engine::Texture* PetAppearanceController::WornTexture() const {
    const engine::MeshRenderer* renderer = GetComponent<engine::MeshRenderer>();
    const engine::Material* material = renderer ? renderer->SharedMaterial() : nullptr;
    return material ? material->mainTexture.Get() : nullptr;
}

}  // namespace TamberTemplate::Store
