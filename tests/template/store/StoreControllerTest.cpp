// StoreController: unlocks, selection and rejections with their saved form, the creation order
// (items unlocked at start, active keys from StartKey, the first-session rule), and the bad data
// it must survive: corrupt saved lists, stale active keys, missing metadata, duplicate keys.
#include "engine/prefs/Preferences.h"
#include "template/managers/GameController.h"
#include "template/store/PreferenceArrays.h"
#include "tests/template/store/StoreTestCatalogue.h"

namespace nestwork_test {
namespace {

using engine::LogLevel;
using TamberTemplate::Managers::GameController;
using TamberTemplate::Store::PreferenceArrays;
using TamberTemplate::Store::StoreController;
using Strings = std::vector<std::string>;

// The preference key is written out here, so a changed key in the controller, which would lose the
// unlocks players have saved, fails these tests.
constexpr const char* UNLOCKED = "unlocked_items";

// The tests compare three views of the store: the controller's lists in memory, the saved
// preferences and the error log. Most refusals are checked in all of them, since a store that
// reports an error and still changes its saved list would be the worse failure.
class StoreControllerTest : public StoreTest {
protected:
    engine::Preferences& Prefs() { return E().Prefs(); }
    // Reads the saved list back from the preferences, not from the controller, so it shows what a
    // relaunch would find.
    Strings SavedUnlocked() { return PreferenceArrays::GetStringArray(UNLOCKED); }
    // Keeps the order of the items, which several tests depend on. Each pointer is dereferenced,
    // so the list must hold no null.
    static Strings Keys(const std::vector<StoreItem*>& items) {
        Strings keys;
        for (StoreItem* i : items) keys.push_back(i->Key);
        return keys;
    }
};

TEST_F(StoreControllerTest, AFirstRunUnlocksTheStartItemsAndSavesTheStartKeys) {
    StoreController* store = MakeStore();
    EXPECT_EQ(store->UnlockedItems, (Strings{"dog_a", "cat_a"}));
    EXPECT_FALSE(Prefs().HasKey(UNLOCKED)) << "the start items are saved with the next unlock";
    EXPECT_EQ(store->GetActiveItemOfType(StoreItemType::Dogs), Item("dog_a"));
    EXPECT_EQ(store->GetActiveItemOfType(StoreItemType::Cats), Item("cat_a"));
    // The active keys are saved while the store is being created, unlike the unlocked list, which
    // waits for the next unlock.
    EXPECT_EQ(Prefs().GetString("active_dog"), "dog_a");
    EXPECT_EQ(Prefs().GetString("active_cat"), "cat_a");
    EXPECT_TRUE(Item("dog_a")->IsSelected());
    EXPECT_FALSE(Item("dog_b")->IsSelected());
    EXPECT_FALSE(Logged(LogLevel::Error, ""));

    // The next unlock saves the start items with it, in order.
    ASSERT_TRUE(store->UnlockItem("cat_b"));
    EXPECT_EQ(SavedUnlocked(), (Strings{"dog_a", "cat_a", "cat_b"}));
    // The header holds 3 and then 5, 5, 5, the lengths of the three keys, which follow the bar
    // joined together.
    EXPECT_EQ(Prefs().GetString(UNLOCKED), "AwUFBQ==|dog_acat_acat_b");
}

TEST_F(StoreControllerTest, UnlockingRefusesUnknownAndUnlockedKeysWithoutTouchingTheSavedList) {
    StoreController* store = MakeStore();
    ASSERT_TRUE(store->UnlockItem("dog_b"));
    // The raw text is kept, so the comparison below catches a rewrite that a comparison of the
    // decoded lists would miss.
    const std::string saved = Prefs().GetString(UNLOCKED);

    EXPECT_FALSE(store->UnlockItem("dog_b"));
    EXPECT_TRUE(Logged(LogLevel::Error, "Item dog_b is already unlocked!"));
    // A known but already unlocked key and an unknown key are refused with different errors, and
    // neither is added to the list.
    EXPECT_FALSE(store->UnlockItem("dog_z"));
    EXPECT_TRUE(Logged(LogLevel::Error, "There is no item with key dog_z"));
    EXPECT_EQ(Prefs().GetString(UNLOCKED), saved);
    EXPECT_EQ(store->UnlockedItems, (Strings{"dog_a", "cat_a", "dog_b"}));

    EXPECT_FALSE(store->IsUnlocked("dog_z"));
    EXPECT_TRUE(Logged(LogLevel::Error, "There is not item with key dog_z"));
    // The lookups answer null for an unknown key and for a locked item; callers have to check
    // before they use the result.
    EXPECT_EQ(store->RequestItemWithKey("dog_z"), nullptr);
    EXPECT_EQ(store->RequestUnlockedItem("dog_c"), nullptr);
    EXPECT_TRUE(Logged(LogLevel::Error, "Item dog_c is not unlocked yet!"));
    EXPECT_EQ(store->RequestUnlockedItem("dog_b"), Item("dog_b"));
    EXPECT_EQ(store->GetItemTypeOfKey("cat_b"), StoreItemType::Cats);
    // Count, the value after the real types, stands for "no type", so it must not be used as an
    // index without a check.
    EXPECT_EQ(store->GetItemTypeOfKey("nothing"), StoreItemType::Count);
}

TEST_F(StoreControllerTest, SelectionMakesAnUnlockedItemOfItsTypeActiveAndRaisesTheEvent) {
    StoreController* store = MakeStore();
    std::vector<std::string> events;
    // Writes down type and key of each event, so the test sees order and repetition as well as the
    // last selection.
    store->OnItemSelected.AddListener([&](StoreItemType type, StoreItem* item) {
        events.push_back(std::string(StoreItemTypeName(type)) + " " + item->Key);
    });
    // Unlocking alone selects nothing: the list of events below holds just the two selections of
    // dog_b.
    ASSERT_TRUE(store->UnlockItem("dog_b"));
    ASSERT_TRUE(store->UnlockItem("cat_b"));

    store->SelectItem("dog_b", StoreItemType::Dogs);
    EXPECT_EQ(store->GetActiveItemOfType(StoreItemType::Dogs), Item("dog_b"));
    EXPECT_EQ(Prefs().GetString("active_dog"), "dog_b");
    store->SelectItem("dog_b", StoreItemType::Dogs);  // the active one again: raised again
    EXPECT_EQ(events, (Strings{"Dogs dog_b", "Dogs dog_b"}));

    // Refusals change neither active key and raise nothing.
    events.clear();
    // cat_b is unlocked, so the wrong type is the one reason left to refuse it. dog_c has the
    // right type but is locked, and dog_z does not exist.
    store->SelectItem("cat_b", StoreItemType::Dogs);
    EXPECT_TRUE(Logged(LogLevel::Error, "Item key: cat_b is not type of Dogs"));
    store->SelectItem("dog_c", StoreItemType::Dogs);
    EXPECT_TRUE(Logged(LogLevel::Error, "This item is not unlocked yet!"));
    store->SelectItem("dog_z", StoreItemType::Dogs);
    EXPECT_TRUE(Logged(LogLevel::Error, "There is not item with key dog_z"));
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(store->GetActiveItemOfType(StoreItemType::Dogs), Item("dog_b"));
    EXPECT_EQ(store->GetActiveItemOfType(StoreItemType::Cats), Item("cat_a"));
    EXPECT_EQ(Prefs().GetString("active_dog"), "dog_b");
    EXPECT_EQ(Prefs().GetString("active_cat"), "cat_a");
}

TEST_F(StoreControllerTest, ARelaunchKeepsTheUnlocksInOrderAndTheLooks) {
    StoreController* store = MakeStore();
    ASSERT_TRUE(store->UnlockItem("dog_c"));
    ASSERT_TRUE(store->UnlockItem("cat_b"));
    store->SelectItem("dog_c", StoreItemType::Dogs);
    store->SelectItem("cat_b", StoreItemType::Cats);

    // The store from before belongs to the ended run, so the pointer is set again before it is
    // used. Only what was saved in the preferences carries over.
    Relaunch();
    store = MakeStore();
    // The start items are already in the saved list and are not added a second time, and the later
    // unlocks keep their order.
    EXPECT_EQ(store->UnlockedItems, (Strings{"dog_a", "cat_a", "dog_c", "cat_b"}));
    EXPECT_EQ(store->GetActiveItemOfType(StoreItemType::Dogs), Item("dog_c"));
    EXPECT_EQ(store->GetActiveItemOfType(StoreItemType::Cats), Item("cat_b"));
    EXPECT_FALSE(Logged(LogLevel::Error, ""));
}

TEST_F(StoreControllerTest, LockedItemsComeByPriceAndTheRejectedRewardedOnesAreSkippedUntilCleared) {
    StoreController* store = MakeStore();
    // Locked items come sorted by price, cheapest first. GetItemsByMethod and GetItemsByType below
    // keep the order of the catalogue instead: dog_r1 stands before dog_r2 there, although it
    // costs more.
    EXPECT_EQ(Keys(store->GetLockedItemsByType(StoreItemType::Dogs)),
              (Strings{"dog_r2", "dog_r1", "dog_d", "dog_b", "dog_c"}));
    EXPECT_EQ(Keys(store->GetItemsByMethod(StoreItemBuyMethod::Rewarded)),
              (Strings{"dog_r1", "dog_r2", "cat_r1"}));
    EXPECT_EQ(Keys(store->GetLockedItemsByMethod(StoreItemBuyMethod::Rewarded)),
              (Strings{"dog_r2", "cat_r1", "dog_r1"}));
    EXPECT_EQ(Keys(store->GetItemsByType(StoreItemType::Cats)), (Strings{"cat_a", "cat_b", "cat_r1"}));

    // dog_r2 and cat_r1 both cost 1; the catalogue order decides between them.
    EXPECT_EQ(store->GetNextLockedNonRejectedRewardedItem(), Item("dog_r2"));
    store->MarkItemAsRejected("dog_r2");
    EXPECT_EQ(store->GetNextLockedNonRejectedRewardedItem(), Item("cat_r1"));
    // Rejecting the same key twice is reported and leaves a single entry in the saved list.
    store->MarkItemAsRejected("dog_r2");
    EXPECT_TRUE(Logged(LogLevel::Error, "This key is already rejected!"));
    EXPECT_EQ(PreferenceArrays::GetStringArray("rejected_item_keys"), Strings{"dog_r2"});
    // cat_r1 is unlocked and dog_r1 rejected, so both ways out of the offer are used before it
    // runs dry and gives null.
    ASSERT_TRUE(store->UnlockItem("cat_r1"));
    store->MarkItemAsRejected("dog_r1");
    EXPECT_EQ(store->GetNextLockedNonRejectedRewardedItem(), nullptr)
        << "every rewarded item unlocked or rejected";

    // Cleared so that the indices below count from the first line LogRejectedItems writes.
    E().LogRecords().Clear();
    store->LogRejectedItems();
    // An ASSERT, because the lines below index the records and must not run past their end.
    ASSERT_GE(E().LogRecords().Records().size(), 3u);
    EXPECT_EQ(E().LogRecords().Records()[0].text, "Rejected head keys: ");
    EXPECT_EQ(E().LogRecords().Records()[1].text, "dog_r2");
    EXPECT_EQ(E().LogRecords().Records()[2].text, "dog_r1");

    // Removes the key itself instead of saving an empty array. Unlocks are untouched: cat_r1 is
    // not offered again, although it costs the same as dog_r2.
    store->ClearAllRejectedKeys();
    EXPECT_FALSE(Prefs().HasKey("rejected_item_keys"));
    EXPECT_EQ(store->GetNextLockedNonRejectedRewardedItem(), Item("dog_r2"))
        << "the cheapest is offered again";
}

// An amount of money and whether it buys the cheapest locked dog.
struct AffordCase {
    int money;
    bool affords;
};

TEST_F(StoreControllerTest, CanAffordNewHeadComparesTheCheapestLockedDogWithTheMoney) {
    GameController* game = Make<GameController>("Game");
    StoreController* store = MakeStore();
    // The cheapest locked dog is dog_r2 at 1 until the rewarded dogs are unlocked, then dog_d (50).
    ASSERT_TRUE(store->UnlockItem("dog_r1"));
    ASSERT_TRUE(store->UnlockItem("dog_r2"));
    for (const AffordCase c :
         {AffordCase{0, false}, AffordCase{49, false}, AffordCase{50, true}, AffordCase{400, true}}) {
        SCOPED_TRACE(c.money);
        // Everything is spent before earning, so the balance is exactly c.money, whatever the
        // round before left.
        game->SpendMoney(game->Money());
        game->EarnMoney(c.money);
        // 49 is refused and 50 accepted: money equal to the price is enough.
        EXPECT_EQ(store->CanAffordNewHead(), c.affords);
    }
    store->HackStore();
    // The balance is still 400 from the last case, so the refusal comes from there being no locked
    // dog and not from the money. With nothing to compare, the answer must be false.
    EXPECT_FALSE(store->CanAffordNewHead()) << "no dog left to buy";
}

TEST_F(StoreControllerTest, TheFirstSessionUnlocksEverythingWhenTheRemoteSwitchSaysSo) {
    for (const bool firstSession : {true, false}) {
        SCOPED_TRACE(firstSession ? "first session" : "later session");
        Relaunch();
        // Preferences survive a relaunch, so they are emptied here; otherwise the second round
        // would find the unlocks saved by the first.
        Prefs().DeleteAll();
        // A saved level is what makes this a later session. It has to be there before the
        // controller is created.
        if (!firstSession) Prefs().SetInt(GameController::LevelSaveKey, 3);
        SetRemote(R"({"all_items_are_unlocked": true})");
        Make<GameController>("Game");
        StoreController* store = MakeStore();
        // The count is taken after a frame, when the controller and the store have both started.
        E().StepFrames(1);
        // In a later session the same remote switch changes nothing, and just dog_a and cat_a are
        // unlocked.
        EXPECT_EQ(store->UnlockedItems.size(), firstSession ? Entries().size() : 2u);
        if (firstSession) {
            EXPECT_EQ(SavedUnlocked().size(), Entries().size());
            // The start items were unlocked already.
            EXPECT_EQ(E().LogRecords().Count(LogLevel::Error, "is already unlocked!"), 2);
        }
    }
}

TEST_F(StoreControllerTest, AnUnreadableSavedListLeavesTheStartItemsAndIsKeptAside) {
    // The header asks for 5 + 5 = 10 units, but "dog_acat_" has only 9.
    Prefs().SetString(UNLOCKED, "AwUF|dog_acat_");  // cut short: a length runs past the end
    StoreController* store = MakeStore();
    EXPECT_TRUE(Logged(LogLevel::Error, "Corrupt preference file for unlocked_items"));
    EXPECT_TRUE(Logged(LogLevel::Error, "unlocked_items.unreadable"));
    EXPECT_EQ(store->UnlockedItems, (Strings{"dog_a", "cat_a"}));
    // The text is copied to a second key before anything can overwrite it, since the next unlock
    // replaces the list under the main key.
    EXPECT_EQ(Prefs().GetString("unlocked_items.unreadable"), "AwUF|dog_acat_");

    // The next unlock writes the list anew; the unreadable text is still there for a repair.
    ASSERT_TRUE(store->UnlockItem("dog_b"));
    EXPECT_EQ(SavedUnlocked(), (Strings{"dog_a", "cat_a", "dog_b"}));
    EXPECT_EQ(Prefs().GetString("unlocked_items.unreadable"), "AwUF|dog_acat_");

    // Another unreadable value later does not replace the first copy.
    Relaunch();
    // Put in before the store is made, because the saved list is read during creation. Having no
    // bar, this text is refused as well.
    Prefs().SetString(UNLOCKED, "garbage");
    MakeStore();
    EXPECT_EQ(Prefs().GetString("unlocked_items.unreadable"), "AwUF|dog_acat_");
    // The first copy keeps its name and the next one gets a number, so neither unreadable text is
    // lost.
    EXPECT_EQ(Prefs().GetString("unlocked_items.unreadable.2"), "garbage");
}

TEST_F(StoreControllerTest, AStaleActiveKeyIsWornAsTheStartItemUntilTheNextSelection) {
    Prefs().SetString("active_dog", "dog_gone");  // an item of an older catalogue
    Prefs().SetString("active_cat", "dog_b");     // a key of the other type
    StoreController* store = MakeStore();
    EXPECT_TRUE(Logged(LogLevel::Error, "the active Dogs key \"dog_gone\" names no Dogs item"));
    // dog_b is in the catalogue, but as a dog. A key has to name an item of the right type, not
    // merely an existing one.
    EXPECT_TRUE(Logged(LogLevel::Error, "the active Cats key \"dog_b\" names no Cats item"));
    EXPECT_EQ(store->GetActiveItemOfType(StoreItemType::Dogs), Item("dog_a"));
    EXPECT_EQ(store->GetActiveItemOfType(StoreItemType::Cats), Item("cat_a"));
    // The fallback lives in memory only; writing it back would destroy the saved choice before the
    // player has made a new one.
    EXPECT_EQ(Prefs().GetString("active_dog"), "dog_gone") << "kept until the player selects a look";
    EXPECT_TRUE(Item("dog_a")->IsSelected());

    ASSERT_TRUE(store->UnlockItem("dog_b"));
    store->SelectItem("dog_b", StoreItemType::Dogs);
    EXPECT_EQ(Prefs().GetString("active_dog"), "dog_b");
}

TEST_F(StoreControllerTest, AWrongStartKeyFallsBackToTheFirstUnlockedItemOfTheType) {
    // The items are made here, ahead of the store, so that cat_a can be changed before the store
    // reads its start items.
    MakeItems();
    // With cat_a locked as well, the start key names no item and cat_b is the only unlocked cat
    // left to fall back on.
    Item("cat_a")->UnlockedAtStart = false;
    StoreController* store = MakeStore([](StoreController& s) {
        // Entry 1 of the metadata is the one for cats.
        s.ItemMetaData[1].StartKey = "cat_missing";
        s.UnlockedItems = {"cat_b"};  // unlocked before the start items are added
    });
    EXPECT_TRUE(Logged(LogLevel::Error, "\"cat_missing\""));
    EXPECT_EQ(store->GetActiveItemOfType(StoreItemType::Cats), Item("cat_b"));
}

TEST_F(StoreControllerTest, ATypeWithoutMetaDataStillWearsAnItemButSavesNoSelection) {
    // The last metadata entry is the one for cats; dogs keep theirs and must work as usual.
    StoreController* store = MakeStore([](StoreController& s) { s.ItemMetaData.pop_back(); });
    EXPECT_TRUE(Logged(LogLevel::Error, "ItemMetaData has no entry for Cats"));
    EXPECT_EQ(store->GetActiveItemOfType(StoreItemType::Cats), Item("cat_a"));
    ASSERT_TRUE(store->UnlockItem("cat_b"));
    store->SelectItem("cat_b", StoreItemType::Cats);
    // The selection holds for this run, although there is no preference key to save it under.
    EXPECT_EQ(store->GetActiveItemOfType(StoreItemType::Cats), Item("cat_b"));
    EXPECT_EQ(store->GetActiveItemOfType(StoreItemType::Dogs), Item("dog_a"));
}

TEST_F(StoreControllerTest, ADuplicateKeyIsReportedAndTheLaterItemKept) {
    MakeItems();
    // Same key as the catalogue's dog_b but a different price and object, so the two can be told
    // apart by pointer.
    StoreItem* twin = MakeItem({"dog_b", StoreItemType::Dogs, 999}, "dog_b_twin");
    ASSERT_NE(twin, nullptr);
    // The twin is appended to a page of the first library, behind the original, so the store meets
    // it second, and the later item takes the place of the earlier one under the shared key.
    StoreController* store =
        MakeStore([&](StoreController& s) { s.Libraries[0].libraryPages[1].PageItems.emplace_back(twin); });
    EXPECT_TRUE(Logged(LogLevel::Error, "the key dog_b is used by two store items"));
    EXPECT_EQ(store->RequestItemWithKey("dog_b"), twin);
}

TEST_F(StoreControllerTest, MissingItemsAndItemsWithoutAKeyAreLeftOut) {
    MakeItems();
    StoreItem* nameless = MakeItem({"", StoreItemType::Dogs, 5}, "nameless");
    StoreController* store = MakeStore([&](StoreController& s) {
        // A null entry is what an item whose asset failed to load leaves on a page. It must be
        // skipped, not dereferenced.
        s.Libraries[0].libraryPages[0].PageItems.emplace_back(nullptr);
        s.Libraries[0].libraryPages[0].PageItems.emplace_back(nameless);
    });
    EXPECT_TRUE(Logged(LogLevel::Error, "is missing (its asset did not load)"));
    EXPECT_TRUE(Logged(LogLevel::Error, "has no Key"));
    // The map is exactly as large as the regular catalogue: neither the null entry nor the item
    // with an empty key got in, and no good item was lost with them.
    EXPECT_EQ(store->StoreHashMap().size(), Entries().size());
}

}  // namespace
}  // namespace nestwork_test
