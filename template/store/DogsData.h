#pragma once
// DogsData: a store item for the dog: the texture the dog wears while the item is active.
#include "engine/assets/Texture.h"
#include "engine/core/Object.h"
#include "template/store/StoreItem.h"

class DogsData : public StoreItem {
public:
    engine::Ref<engine::Texture> DogTexture;  // editor; the dog's main texture for this look

    // Dogs.
    StoreItemType GetItemType() const override { return StoreItemType::Dogs; }

    static void Describe(engine::TypeBuilder<DogsData>& t);
};
