/*
 * Holds the store's catalogue, its unlocked keys and the active key of each type, and keeps the
 * player's choices in the preferences. Awake builds this state in a fixed order, since each step
 * reads what earlier ones left; look-ups, unlocks and selections then work on the finished map.
 * Unlocked keys are held in memory and written out as a whole list on a change, whereas rejected
 * keys are read from the preferences on each use. Active keys live in the shared StoreItemMetaData
 * map, and a selection updates that map before listeners hear of it.
 */
#include "template/store/StoreController.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "template/managers/GameController.h"
#include "template/sdk/Services.h"
#include "template/store/PreferenceArrays.h"

namespace TamberTemplate::Store {

namespace {

// The types that metadata, active keys and fallbacks are worked out for, in this order.
constexpr StoreItemType TYPES[] = {StoreItemType::Dogs, StoreItemType::Cats};

bool Contains(const std::vector<std::string>& list, const std::string& key) {
    return std::find(list.begin(), list.end(), key) != list.end();
}

}  // namespace

void StoreController::Describe(engine::TypeBuilder<StoreController>& t) {
    t.Field("Libraries", &StoreController::Libraries);
    t.Field("ItemMetaData", &StoreController::ItemMetaData);
    t.Field("UnlockedItems", &StoreController::UnlockedItems);
    t.Field("RewardedUnlockLevels", &StoreController::RewardedUnlockLevels);
    t.Field("OnItemSelected", &StoreController::OnItemSelected);
    t.Field("CharacterKeys", &StoreController::CharacterKeys, engine::FieldFlags::Private);
    t.Method("UnlockItem", &StoreController::UnlockItem);
    t.Method("MarkItemAsRejected", &StoreController::MarkItemAsRejected);
    t.Method("ClearAllRejectedKeys", &StoreController::ClearAllRejectedKeys);
    t.Method("LogRejectedItems", &StoreController::LogRejectedItems);
    t.Method("HackStore", &StoreController::HackStore);
}

// --- Creation -------------------------------------------------------------------------------

void StoreController::Awake() {
    Managers::Singleton<StoreController>::Awake();
    // A duplicate must stop here: RebuildMetaData clears the shared metadata map, which would wipe
    // the active keys of the controller already running.
    if (IsDuplicate()) return;
    // The order matters. LoadActiveKeys fills the entries made by RebuildMetaData; BuildHashMap
    // appends to UnlockedItems, so it must follow LoadUnlockedItems, which may replace that list;
    // CheckActiveKeys needs the active keys, the catalogue and the unlocked keys together.
    RebuildMetaData();
    LoadUnlockedItems();
    LoadActiveKeys();
    BuildHashMap();
    CheckActiveKeys();
    std::sort(RewardedUnlockLevels.begin(), RewardedUnlockLevels.end());
}

void StoreController::Start() {
    // The remote flag is asked for only in a first session; without a game controller nothing is
    // unlocked here.
    Managers::GameController* game = Managers::GameController::Instance();
    if (game && game->IsFirstSession() &&
        SDK::Services::Analytics().Remote().GetBool("all_items_are_unlocked", false))
        HackStore();
}

void StoreController::RebuildMetaData() {
    auto& map = StoreItemMetaData::HashMap();
    map.clear();
    for (const StoreItemMetaData& entry : ItemMetaData) {
        if (entry.ItemType != StoreItemType::Dogs && entry.ItemType != StoreItemType::Cats) {
            engine::Log::Error(
                engine::Format("StoreController: an ItemMetaData entry has the type {}; only Dogs and "
                               "Cats are store types, so it is left out",
                               StoreItemTypeName(entry.ItemType)));
            continue;
        }
        // The map holds a copy, so later changes of the active key do not reach the ItemMetaData
        // list.
        map[entry.ItemType] = entry;  // a later entry of the same type replaces an earlier one
    }
    for (StoreItemType type : TYPES) {
        if (map.count(type)) continue;
        engine::Log::Error(engine::Format(
            "StoreController: ItemMetaData has no entry for {0}; the {0} look falls back to its first item "
            "and is not saved until an entry with UniqueSaveKey and StartKey is added",
            StoreItemTypeName(type)));
        // Gives the type an entry anyway, so that the later steps and MetaDataOf find one for both
        // types.
        StoreItemMetaData fallback;
        fallback.ItemType = type;
        map[type] = fallback;
    }
}

void StoreController::LoadUnlockedItems() {
    std::vector<std::string> saved = ReadSavedList(UNLOCKED_ITEMS_SAVE_KEY);
    // The saved list replaces the authored one and is not merged with it; BuildHashMap then adds
    // any item unlocked at start that the saved list lacks. An empty result keeps the list as it
    // stands.
    if (!saved.empty()) UnlockedItems = std::move(saved);
}

void StoreController::LoadActiveKeys() {
    engine::Preferences& prefs = Engine().Prefs();
    for (StoreItemType type : TYPES) {
        StoreItemMetaData& data = StoreItemMetaData::HashMap()[type];
        // An entry without a save key is not looked up in the preferences: it gets an empty active
        // key here, and the test below then puts StartKey in its place.
        const std::string saved = data.UniqueSaveKey.empty() ? "" : prefs.GetString(data.UniqueSaveKey, "");
        data.SetActiveKey(saved);
        if (data.ActiveKey().empty()) data.SetActiveKey(data.StartKey);
    }
}

// Walks libraries, pages and items in catalogue order. A missing item or one without a key is
// logged and skipped, so the map never holds an empty key and the rest of the page is still added.
void StoreController::BuildHashMap() {
    _storeHashMap.clear();
    for (const StoreItemLibrary& library : Libraries) {
        for (const StorePage& page : library.libraryPages) {
            for (size_t i = 0; i < page.PageItems.size(); ++i) {
                StoreItem* item = page.PageItems[i].Get();
                if (!item) {
                    engine::Log::Error(
                        engine::Format("StoreController: item {} of page '{}' in library '{}' is missing "
                                       "(its asset did not load); the page goes on without it",
                                       i, page.Name, library.Name));
                    continue;
                }
                if (item->Key.empty()) {
                    engine::Log::Error(engine::Format(
                        "StoreController: the store item {} has no Key; it is left out of the catalogue",
                        item->Path()));
                    continue;
                }
                // The mismatch is only logged: the item still goes into the map and can be
                // unlocked by its key.
                if (item->GetItemType() != library.itemType)
                    engine::Log::Error(
                        engine::Format("StoreController: item {} is a {} item in the {} library '{}'; it "
                                       "cannot be selected there",
                                       item->Key, StoreItemTypeName(item->GetItemType()),
                                       StoreItemTypeName(library.itemType), library.Name));
                auto [it, added] = _storeHashMap.try_emplace(item->Key, item);
                // The same item listed on two pages is no clash, because the item pointers are
                // compared too. If items A and B both use the key "x", A goes in first and B then
                // replaces it.
                if (!added && it->second.Get() != item) {
                    engine::Log::Error(engine::Format(
                        "StoreController: the key {} is used by two store items ({} and {}); the later one "
                        "is kept. "
                        "Give every item its own key.",
                        item->Key, it->second ? it->second->Path() : std::string("?"), item->Path()));
                    it->second = item;
                }
                // The test keeps a key that was loaded from the preferences from being added a
                // second time.
                if (item->UnlockedAtStart && !Contains(UnlockedItems, item->Key))
                    UnlockedItems.push_back(item->Key);
            }
        }
    }
}

void StoreController::CheckActiveKeys() {
    for (StoreItemType type : TYPES) {
        StoreItemMetaData& data = StoreItemMetaData::HashMap()[type];
        const std::string key = data.ActiveKey();
        auto it = _storeHashMap.find(key);
        // A key that names a live item of the right type is kept as it is; the rest of the loop
        // looks for a replacement.
        if (it != _storeHashMap.end() && it->second && it->second->GetItemType() == type) continue;

        // GetItemsByType goes by the library's type, so its list may hold items of another type,
        // or items left out of the map for want of a key. Each candidate is therefore checked
        // against the map.
        auto valid = [&](const std::string& k) {
            auto found = _storeHashMap.find(k);
            return found != _storeHashMap.end() && found->second && found->second->GetItemType() == type;
        };
        std::string fallback;
        if (valid(data.StartKey)) {
            fallback = data.StartKey;
        } else {
            const std::vector<StoreItem*> items = GetItemsByType(type);
            // The empty test makes the first match stick. With a locked, b and c unlocked, this
            // loop picks b; with none of them unlocked, it finds nothing and the next loop picks
            // a.
            for (StoreItem* item : items)
                if (fallback.empty() && valid(item->Key) && Contains(UnlockedItems, item->Key))
                    fallback = item->Key;
            for (StoreItem* item : items)
                if (fallback.empty() && valid(item->Key)) fallback = item->Key;
        }
        // An empty key is not reported as a bad one: no look was saved or authored, so the
        // fallback is simply used.
        if (!key.empty())
            engine::Log::Error(
                engine::Format("StoreController: the active {0} key \"{1}\" names no {0} item of the "
                               "catalogue; \"{2}\" is worn "
                               "for now (the saved key is kept until an item is selected)",
                               StoreItemTypeName(type), key, fallback));
        if (fallback.empty())
            engine::Log::Error(
                engine::Format("StoreController: the catalogue has no {0} items; add a {0} library",
                               StoreItemTypeName(type)));
        // With no usable item the active key becomes empty. The map has no empty key, so
        // GetActiveItemOfType then returns nullptr.
        data.SetActiveKeyUnsaved(fallback);
    }
}

std::vector<std::string> StoreController::ReadSavedList(const char* key) {
    std::vector<std::string> list;
    if (PreferenceArrays::ReadStringArray(key, list) != PreferenceArrays::ReadState::Corrupt) return list;
    // The next write of the list replaces the unreadable text: keep a copy of it first.
    engine::Preferences& prefs = engine::Engine::Current().Prefs();
    const std::string text = prefs.GetString(key, "");
    // Tries the name ending in ".unreadable", then ".unreadable.2", ".unreadable.3" and so on,
    // until it meets a copy of the same text or a free name. The comparison matters because
    // RejectedKeys reads the list on each call and would otherwise add another copy each time. A
    // free name is tried once; a failed write is not repeated under the next number.
    for (int n = 1;; ++n) {
        const std::string backup = std::string(key) + ".unreadable" + (n == 1 ? "" : "." + std::to_string(n));
        if (prefs.HasKey(backup)) {
            if (prefs.GetString(backup, "") == text) break;  // kept already
            continue;
        }
        if (prefs.SetString(backup, text))
            engine::Log::Error(
                engine::Format("StoreController: the unreadable value of {} is kept under {}", key, backup));
        break;
    }
    return list;
}

// --- Look-ups -------------------------------------------------------------------------------

StoreItemMetaData* StoreController::MetaDataOf(StoreItemType type) const {
    auto& map = StoreItemMetaData::HashMap();
    auto it = map.find(type);
    return it == map.end() ? nullptr : &it->second;
}

bool StoreController::IsUnlocked(const std::string& itemKey) const {
    // The catalogue is asked first, so a saved key whose item has since left the catalogue counts
    // as locked, although it stays in UnlockedItems.
    if (!_storeHashMap.count(itemKey)) {
        engine::Log::Error("There is not item with key " + itemKey);
        return false;
    }
    return Contains(UnlockedItems, itemKey);
}

StoreItem* StoreController::RequestItemWithKey(const std::string& key) const {
    auto it = _storeHashMap.find(key);
    // An entry whose item is gone is treated like an unknown key, so callers need only one null
    // check.
    if (it == _storeHashMap.end() || !it->second) {
        engine::Log::Error("There is no item with key " + key);
        return nullptr;
    }
    return it->second.Get();
}

StoreItem* StoreController::RequestUnlockedItem(const std::string& key) const {
    StoreItem* item = RequestItemWithKey(key);
    if (!item) return nullptr;
    // The unlocked list is searched only after the item was found, so a bad key logs one error and
    // not two.
    if (!Contains(UnlockedItems, key)) {
        engine::Log::Error("Item " + key + " is not unlocked yet!");
        return nullptr;
    }
    return item;
}

StoreItem* StoreController::GetActiveItemOfType(StoreItemType itemType) const {
    const StoreItemMetaData* data = MetaDataOf(itemType);
    if (!data) {
        engine::Log::Error(
            engine::Format("StoreController: there is no active {} item", StoreItemTypeName(itemType)));
        return nullptr;
    }
    auto it = _storeHashMap.find(data->ActiveKey());
    return it == _storeHashMap.end() ? nullptr : it->second.Get();
}

bool StoreController::IsSelected(const StoreItem* item) const {
    return item && item->IsSelected();
}

StoreItemType StoreController::GetItemTypeOfKey(const std::string& key) const {
    StoreItem* item = RequestItemWithKey(key);
    return item ? item->GetItemType() : StoreItemType::Count;
}

std::vector<StoreItem*> StoreController::GetItemsByMethod(StoreItemBuyMethod method) const {
    std::vector<StoreItem*> items;
    for (const StoreItemLibrary& library : Libraries) {
        std::vector<StoreItem*> part = library.GetItemsByMethod(method);
        items.insert(items.end(), part.begin(), part.end());
    }
    return items;
}

std::vector<StoreItem*> StoreController::GetItemsByType(StoreItemType itemType) const {
    std::vector<StoreItem*> items;
    for (const StoreItemLibrary& library : Libraries) {
        // Goes by the type of the library and not by that of each item; a caller that needs the
        // item's own type must check it, as CheckActiveKeys does.
        if (library.itemType != itemType) continue;
        std::vector<StoreItem*> part = library.GetItems();
        items.insert(items.end(), part.begin(), part.end());
    }
    return items;
}

std::vector<StoreItem*> StoreController::LockedByPrice(std::vector<StoreItem*> items,
                                                       const StoreController& store) {
    // The list was passed by value, so it can be filtered and sorted here without touching the
    // caller's. With A at 300 and B and C at 100, all locked, the result is B, C, A; if B is
    // unlocked, it is C, A.
    std::erase_if(items, [&](StoreItem* item) { return Contains(store.UnlockedItems, item->Key); });
    // Equal prices come in no promised order; a stable sort keeps catalogue order among them.
    std::stable_sort(items.begin(), items.end(),
                     [](StoreItem* a, StoreItem* b) { return a->Price < b->Price; });
    return items;
}

std::vector<StoreItem*> StoreController::GetLockedItemsByMethod(StoreItemBuyMethod method) const {
    return LockedByPrice(GetItemsByMethod(method), *this);
}

std::vector<StoreItem*> StoreController::GetLockedItemsByType(StoreItemType itemType) const {
    return LockedByPrice(GetItemsByType(itemType), *this);
}

bool StoreController::CanAffordNewHead() const {
    Managers::GameController* game = Managers::GameController::Instance();
    // Without a game controller the money counts as 0, so only a locked item priced at 0 or less
    // would pass.
    const int money = game ? game->Money() : 0;
    const std::vector<StoreItem*> locked = GetLockedItemsByType(StoreItemType::Dogs);
    // A price equal to the money is enough: with 200, a locked item at 200 gives true, while one
    // at 201 alone gives false. With no locked items the answer is false.
    return std::any_of(locked.begin(), locked.end(), [&](StoreItem* item) { return item->Price <= money; });
}

// --- Unlocks and selection ------------------------------------------------------------------

bool StoreController::UnlockItem(const std::string& itemKey) {
    // Both refusals come before the list is touched, so a failed call leaves it as it was, and a
    // key cannot be added twice by this method.
    if (!_storeHashMap.count(itemKey)) {
        engine::Log::Error("There is no item with key " + itemKey);
        return false;
    }
    if (Contains(UnlockedItems, itemKey)) {
        engine::Log::Error("Item " + itemKey + " is already unlocked!");
        return false;
    }
    // The key goes in first because the whole list is what gets saved. If the save fails, the key
    // just added is the last one and is taken off again, so the game does not show an unlock that
    // would be lost at the next start.
    UnlockedItems.push_back(itemKey);
    if (!PreferenceArrays::SetStringArray(UNLOCKED_ITEMS_SAVE_KEY, UnlockedItems)) {
        UnlockedItems.pop_back();
        engine::Log::Error("StoreController: the unlock of " + itemKey +
                           " could not be saved; it stays locked");
        return false;
    }
    return true;
}

bool StoreController::ForgetUnlock(const std::string& itemKey) {
    auto it = std::find(UnlockedItems.begin(), UnlockedItems.end(), itemKey);
    if (it == UnlockedItems.end()) return false;
    // Erasing in place keeps the remaining keys in unlock order; the shortened list then replaces
    // the saved one.
    UnlockedItems.erase(it);
    PreferenceArrays::SetStringArray(UNLOCKED_ITEMS_SAVE_KEY, UnlockedItems);
    return true;
}

void StoreController::SelectItem(const std::string& itemKey, StoreItemType type) {
    // The checks run from existence to unlock to type, and each one returns before the active key
    // changes or the event is raised.
    auto it = _storeHashMap.find(itemKey);
    if (it == _storeHashMap.end() || !it->second) {
        engine::Log::Error("There is not item with key " + itemKey);
        return;
    }
    if (!Contains(UnlockedItems, itemKey)) {
        engine::Log::Error("This item is not unlocked yet!");
        return;
    }
    StoreItem* item = it->second.Get();
    if (item->GetItemType() != type) {
        engine::Log::Error("Item key: " + itemKey + " is not type of " + StoreItemTypeName(type));
        return;
    }
    // The new key is set before the event, so a listener that calls GetActiveItemOfType already
    // gets the new item.
    if (StoreItemMetaData* data = MetaDataOf(type)) data->SetActiveKey(itemKey);
    OnItemSelected.Invoke(type, item);
}

// Goes through UnlockItem, so the list is saved after each key that is added. An item that is
// already unlocked only logs an error there and the walk goes on.
void StoreController::HackStore() {
    for (const StoreItemLibrary& library : Libraries)
        for (const StorePage& page : library.libraryPages)
            for (const engine::Ref<StoreItem>& item : page.PageItems)
                if (item) UnlockItem(item->Key);
}

// --- Rejections -----------------------------------------------------------------------------

std::vector<std::string> StoreController::RejectedKeys() const {
    // Read anew on each call, with no copy kept in the controller, so a caller that checks many
    // keys should hold on to the result.
    return ReadSavedList(REJECTED_ITEM_SAVE_KEY);
}

StoreItem* StoreController::GetNextLockedNonRejectedRewardedItem() const {
    // Read once before the loop rather than for each item. The candidates come sorted by price, so
    // the first one not rejected is the cheapest: with 50 rejected and 80 and 120 not, the item at
    // 80 is returned.
    const std::vector<std::string> rejected = RejectedKeys();
    for (StoreItem* item : GetLockedItemsByMethod(StoreItemBuyMethod::Rewarded))
        if (!Contains(rejected, item->Key)) return item;
    return nullptr;
}

void StoreController::MarkItemAsRejected(const std::string& itemKey) {
    // Reads the list, adds the key and writes it all back. The key is not looked up in the
    // catalogue, so an unknown one is stored too.
    std::vector<std::string> rejected = RejectedKeys();
    if (Contains(rejected, itemKey)) {
        engine::Log::Error("This key is already rejected!");
        return;
    }
    rejected.push_back(itemKey);
    PreferenceArrays::SetStringArray(REJECTED_ITEM_SAVE_KEY, rejected);
}

void StoreController::ClearAllRejectedKeys() {
    // Deleting the saved value is all that clearing takes, since the controller holds no rejected
    // keys of its own.
    Engine().Prefs().DeleteKey(REJECTED_ITEM_SAVE_KEY);
}

void StoreController::LogRejectedItems() const {
    engine::Log::Info("Rejected head keys: ");
    for (const std::string& key : RejectedKeys()) engine::Log::Info(key);
}

NESTWORK_REGISTER(r.Component<StoreController>());

}  // namespace TamberTemplate::Store
