#pragma once
// StoreItem: one item of the store catalogue (a data asset, *.asset.json), a look for one of
// the pets. The concrete kinds (DogsData, CatsData) add the texture the pet wears and answer
// GetItemType(). Key is unique across the catalogue and is what saved data stores.
#include <string>

#include "engine/assets/Asset.h"
#include "engine/assets/Texture.h"
#include "engine/core/Object.h"
#include "template/store/StoreItemType.h"

namespace engine {
template <class T>
class TypeBuilder;
}

class StoreItem : public engine::Asset {
public:
    std::string Key;                         // editor; catalogue key, unique across all libraries
    bool UnlockedAtStart = false;            // editor; unlocked without being bought
    int Price = 0;                           // editor; price in money (on rewarded pages only an order)
    engine::Ref<engine::Texture> StoreIcon;  // editor; the picture of the store cell and preview

    // True when the active key of the item's type (StoreItemMetaData::HashMap) equals Key.
    virtual bool IsSelected() const;
    // The kind of item.
    virtual StoreItemType GetItemType() const = 0;

    static void Describe(engine::TypeBuilder<StoreItem>& t);
};
