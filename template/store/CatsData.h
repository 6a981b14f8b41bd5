#pragma once
// CatsData: a store item for the cat: the texture the cat wears while the item is active.
#include "engine/assets/Texture.h"
#include "engine/core/Object.h"
#include "template/store/PetData.h"

class CatsData : public PetData {
public:
    engine::Ref<engine::Texture> CatTexture;  // editor; the cat's main texture for this look

    StoreItemType GetItemType() const override { return StoreItemType::Cats; }
    engine::Texture* PetTexture() const override { return CatTexture.Get(); }

    static void Describe(engine::TypeBuilder<CatsData>& t);
};
