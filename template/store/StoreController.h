#pragma once
// StoreController: the store's run-time state: which item keys are unlocked (in unlock order),
// which item of each type is active, which rewarded items the player has turned down. Everything
// is kept in the preferences store and survives restarts; the store screen and the pets work
// only through the operations below. One per run (Singleton). Keys compare exactly.
//
// Saved state:
//   "unlocked_items"       string array (PreferenceArrays) of unlocked keys, after each unlock
//   "rejected_item_keys"   string array of rejected keys, after each new rejection
//   UniqueSaveKey of each type   plain string: the active key, at creation and every selection
//
// At creation (Awake), in order: singleton registration; StoreItemMetaData::HashMap rebuilt from
// ItemMetaData; the saved unlocked keys loaded (a non-empty saved list replaces UnlockedItems);
// for Dogs then Cats the saved active key, or StartKey when none, assigned (and saved); the
// catalogue map built from Libraries (items UnlockedAtStart appended to UnlockedItems, not saved
// until the next unlock); the active keys checked; RewardedUnlockLevels sorted. Before the first
// frame: on a first session with the remote boolean "all_items_are_unlocked", HackStore().
//
// Bad data (decisions of this store, each logged as an error that names the key):
// - A type without an ItemMetaData entry gets one for this run: StartKey = the first item of that
//   type unlocked at start (else its first item) and no UniqueSaveKey, so its selection is not
//   saved until the entry is authored.
// - A catalogue item without a key is left out; a key used twice keeps the later item.
// - An active key that names no item of its type (a stale saved key, a wrong StartKey) is
//   replaced for this run by StartKey, else the first unlocked item of the type, else its first
//   item; the saved value is left as it was until the player selects an item, so a catalogue
//   that lost an item by mistake gets the selection back once it is fixed.
// - A saved list that cannot be read reads as empty (the Part's rule: only the items unlocked at
//   start stay); its text is first copied to "<key>.unreadable" (".unreadable.2" … when that is
//   taken), because the next unlock or rejection writes the list anew.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "template/managers/Singleton.h"
#include "template/store/StoreItem.h"
#include "template/store/StoreItemBuyMethod.h"
#include "template/store/StoreItemEvent.h"
#include "template/store/StoreItemLibrary.h"
#include "template/store/StoreItemMetaData.h"
#include "template/store/StoreItemType.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace TamberTemplate::Store {

class StoreController : public Managers::Singleton<StoreController> {
public:
    static constexpr const char* UNLOCKED_ITEMS_SAVE_KEY = "unlocked_items";
    static constexpr const char* REJECTED_ITEM_SAVE_KEY = "rejected_item_keys";

    std::vector<StoreItemLibrary> Libraries;      // editor; the catalogue in tab order
    std::vector<StoreItemMetaData> ItemMetaData;  // editor; one entry per type
    std::vector<std::string> UnlockedItems;       // unlocked keys in unlock order
    std::vector<int> RewardedUnlockLevels;        // editor; sorted ascending at creation
    StoreItemEvent OnItemSelected;                // raised with (type, item) when an item becomes active

    // Every catalogue item by key.
    const std::unordered_map<std::string, engine::Ref<StoreItem>>& StoreHashMap() const {
        return _storeHashMap;
    }

    // Whether the key is unlocked; an unknown key logs "There is not item with key <key>", false.
    bool IsUnlocked(const std::string& itemKey) const;
    // Appends the key to UnlockedItems and saves the list. False with an error for an unknown key
    // ("There is no item with key <key>"), an unlocked one ("Item <key> is already unlocked!") or
    // a list that could not be saved (the key is then not unlocked).
    bool UnlockItem(const std::string& itemKey);
    // Takes back an unlock whose purchase was not saved (the list is saved again without it).
    // False when the key was not unlocked.
    bool ForgetUnlock(const std::string& itemKey);
    // The item of the key; an unknown key logs "There is no item with key <key>", nullptr.
    StoreItem* RequestItemWithKey(const std::string& key) const;
    // As RequestItemWithKey, and nullptr with "Item <key> is not unlocked yet!" when locked.
    StoreItem* RequestUnlockedItem(const std::string& key) const;
    // The item whose key is the type's active key; nullptr (logged) when the type has no items.
    StoreItem* GetActiveItemOfType(StoreItemType itemType) const;
    // Makes an unlocked item of that type active (saved) and raises OnItemSelected, also when it
    // was active already. Errors, and nothing changes, for an unknown key ("There is not item with
    // key <key>"), a locked one ("This item is not unlocked yet!") or another type ("Item key:
    // <key> is not type of <Type>").
    void SelectItem(const std::string& itemKey, StoreItemType type);
    // The active key of the item's type equals the item's key.
    bool IsSelected(const StoreItem* item) const;
    // The type of the key's item; Count when there is none.
    StoreItemType GetItemTypeOfKey(const std::string& key) const;
    // The items sold by `method`, library by library in catalogue order.
    std::vector<StoreItem*> GetItemsByMethod(StoreItemBuyMethod method) const;
    // The same without the unlocked ones, by Price ascending.
    std::vector<StoreItem*> GetLockedItemsByMethod(StoreItemBuyMethod method) const;
    // The items of the libraries of that type, in catalogue order.
    std::vector<StoreItem*> GetItemsByType(StoreItemType itemType) const;
    // The same without the unlocked ones, by Price ascending.
    std::vector<StoreItem*> GetLockedItemsByType(StoreItemType itemType) const;
    // The cheapest locked rewarded item whose key is not in the saved rejected list, or nullptr.
    StoreItem* GetNextLockedNonRejectedRewardedItem() const;
    // Adds the key to the saved rejected list ("This key is already rejected!" when it is there).
    void MarkItemAsRejected(const std::string& itemKey);
    // Deletes the saved rejected list.
    void ClearAllRejectedKeys();
    // The saved rejected keys.
    std::vector<std::string> RejectedKeys() const;
    // Logs "Rejected head keys: " and then each rejected key on its own line.
    void LogRejectedItems() const;
    // True when some locked Dogs item costs no more than the game controller's money.
    bool CanAffordNewHead() const;
    // UnlockItem for every item of every page of every library, in catalogue order.
    void HackStore();

    static void Describe(engine::TypeBuilder<StoreController>& t);

protected:
    void Awake() override;
    void Start() override;

private:
    void RebuildMetaData();
    void LoadUnlockedItems();
    void LoadActiveKeys();
    void BuildHashMap();
    void CheckActiveKeys();
    // The saved list under `key`; a value that cannot be read is backed up first (see above).
    static std::vector<std::string> ReadSavedList(const char* key);
    static std::vector<StoreItem*> LockedByPrice(std::vector<StoreItem*> items, const StoreController& store);
    StoreItemMetaData* MetaDataOf(StoreItemType type) const;

    std::vector<std::string> CharacterKeys;  // read nowhere
    std::unordered_map<std::string, engine::Ref<StoreItem>> _storeHashMap;
};

}  // namespace TamberTemplate::Store
