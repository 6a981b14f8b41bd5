#pragma once
// CatsData: a store item for the cat: the texture the cat wears while the item is active.
#include "engine/assets/Texture.h"
#include "engine/core/Object.h"
#include "template/store/StoreItem.h"

class CatsData : public StoreItem {
public:
    engine::Ref<engine::Texture> CatTexture;  // editor; the cat's main texture for this look

    // Cats.
    StoreItemType GetItemType() const override { return StoreItemType::Cats; }

    static void Describe(engine::TypeBuilder<CatsData>& t);
};
