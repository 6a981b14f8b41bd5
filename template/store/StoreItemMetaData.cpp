/*
 * Holds the active item key of each store item type for the current run and writes it to the
 * preferences. The records live in the engine's storage, so every caller of HashMap shares the
 * same map.
 */
#include "template/store/StoreItemMetaData.h"

#include "engine/core/Engine.h"
#include "engine/prefs/Preferences.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"

namespace {
struct MetaDataMap {
    std::map<StoreItemType, StoreItemMetaData> map;
};
}  // namespace

bool StoreItemMetaData::SetActiveKey(const std::string& key) {
    // Memory changes first, so a failed write still leaves the new key active.
    _activeKey = key;
    if (UniqueSaveKey.empty()) return true;  // the store has said that this type is not saved
    return engine::Engine::Current().Prefs().SetString(UniqueSaveKey, key);
}

std::map<StoreItemType, StoreItemMetaData>& StoreItemMetaData::HashMap() {
    return engine::Engine::Current().Storage<MetaDataMap>().map;
}

void StoreItemMetaData::Describe(engine::TypeBuilder<StoreItemMetaData>& t) {
    t.Field("ItemType", &StoreItemMetaData::ItemType);
    t.Field("UniqueSaveKey", &StoreItemMetaData::UniqueSaveKey);
    t.Field("StartKey", &StoreItemMetaData::StartKey);
}

NESTWORK_REGISTER(r.Record<StoreItemMetaData>());
