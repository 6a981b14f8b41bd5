/*
 * Answers whether an item is the active one of its type by comparing its key with the shared
 * metadata map that StoreController fills.
 */
#include "template/store/StoreItem.h"

#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "template/store/StoreItemMetaData.h"

bool StoreItem::IsSelected() const {
    const auto& map = StoreItemMetaData::HashMap();
    const auto it = map.find(GetItemType());
    // A type without an entry counts as not selected.
    return it != map.end() && it->second.ActiveKey() == Key;
}

void StoreItem::Describe(engine::TypeBuilder<StoreItem>& t) {
    t.Field("Key", &StoreItem::Key);
    t.Field("UnlockedAtStart", &StoreItem::UnlockedAtStart);
    t.Field("Price", &StoreItem::Price);
    t.Field("StoreIcon", &StoreItem::StoreIcon);
}

NESTWORK_REGISTER(r.Asset<StoreItem>());
