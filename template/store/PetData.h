#pragma once
// PetData: a store item that dresses a pet: the texture the pet wears while the item is active.
// The kinds (DogsData, CatsData) keep their texture under the field name the catalogue files
// use, say which pet they dress (GetItemType) and hand the texture to the pet's controller
// (PetTexture; see PetAppearanceController).
#include "engine/assets/Texture.h"
#include "template/store/StoreItem.h"

class PetData : public StoreItem {
public:
    // The texture the pet wears for this item, or nullptr when none is set.
    virtual engine::Texture* PetTexture() const = 0;
};
