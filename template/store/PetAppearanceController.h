#pragma once
// PetAppearanceController: makes the mesh of its object wear the texture of the active store
// item of one type (DogController: Dogs, CatController: Cats). Before its first frame it
// listens to the store's OnItemSelected, waits one frame and puts on the active item, so the pet
// wears its look also when nothing is selected; every later selection of its type changes the
// main texture of the renderer's own material at once (other objects sharing the authored
// material keep their look). Selections of the other type are ignored. A pet's controller only
// says which type it wears; the item's texture comes from its PetData.
#include "engine/assets/Texture.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/events/Notification.h"
#include "engine/routine/Routine.h"
#include "template/store/StoreItemType.h"

class StoreItem;

namespace TamberTemplate::Store {

class StoreController;

class PetAppearanceController : public engine::Component {
public:
    // The type this pet wears.
    virtual StoreItemType ItemType() const = 0;
    // The texture of `item` for this pet (PetData::PetTexture), or nullptr when the item is not
    // of its kind.
    engine::Texture* TextureOf(const StoreItem& item) const;

    // OnItemSelected: when `type` is ItemType(), the renderer's own material takes the item's
    // texture (an item without one logs an error and the look stays).
    void ItemSelected(StoreItemType type, StoreItem* item);
    // The texture worn now (the material's main texture), or nullptr.
    engine::Texture* WornTexture() const;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine PutOnActiveItem();

    engine::Ref<StoreController> _store;
    engine::ListenerId _listener = 0;
};

}  // namespace TamberTemplate::Store
