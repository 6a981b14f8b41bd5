#pragma once
// DogsData: a store item for the dog: the texture the dog wears while the item is active.
#include "engine/assets/Texture.h"
#include "engine/core/Object.h"
#include "template/store/PetData.h"

class DogsData : public PetData {
public:
    engine::Ref<engine::Texture> DogTexture;  // editor; the dog's main texture for this look

    StoreItemType GetItemType() const override { return StoreItemType::Dogs; }
    engine::Texture* PetTexture() const override { return DogTexture.Get(); }

    static void Describe(engine::TypeBuilder<DogsData>& t);
};
