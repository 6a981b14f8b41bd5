// The store screen, its tabs, pages and cells, driven by fingers on the game's own templates:
// opening and the once-only "store_opened", money and rewarded purchases through the buy button
// (the next item of the page, never one the player picks), cell taps, the preview, scrolling
// after a purchase, the shuffle reveal, and the pets putting on what is selected.
#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalScrollSnap.h"
#include "engine/ui/Image.h"
#include "engine/ui/PageIndicator.h"
#include "engine/ui/Text.h"
#include "sdk/ads/RecordingAdNetwork.h"
#include "sdk/haptics/Haptics.h"
#include "template/sdk/Services.h"
#include "template/ui/AdvertScreen.h"
#include "tests/template/store/StoreScreenTestFixture.h"

namespace nestwork_test {
namespace {

using engine::LogLevel;
using Strings = std::vector<std::string>;

// The extra library has no pages, so a count of three shows that tabs follow the store's libraries
// and that an empty one still gets its tab. The once-only report is checked in two ways: by
// reopening within the same run, and after a relaunch, where the memory has to come from the saved
// preferences.
TEST_F(StoreScreenTest, OpensOnTheFirstTabWithOneTabPerLibraryAndReportsTheFirstOpeningOnlyOnce) {
    ASSERT_NO_FATAL_FAILURE(Launch([](TamberTemplate::Store::StoreController& s) {
        StoreItemLibrary empty;
        empty.Name = "Later";
        s.Libraries.push_back(empty);
    }));
    ASSERT_EQ(screen->Tabs().size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(screen->Tabs()[i]->gameObject()->Name(), "Tab " + std::to_string(i));
    EXPECT_FALSE(screen->IsActive());
    // Both the screen's own state and the backdrop's place in the hierarchy are checked, since a
    // screen that calls itself closed could still leave its backdrop drawn over the game.
    EXPECT_FALSE(E().ActiveScene().Find("Backdrop")->ActiveInHierarchy());

    screen->Activate();
    EXPECT_TRUE(screen->IsActive());
    EXPECT_TRUE(E().ActiveScene().Find("Backdrop")->ActiveInHierarchy());
    EXPECT_EQ(StoreTabController::SelectedTab(), screen->Tabs()[0]);
    EXPECT_EQ(Events(), Strings{"store_opened"});
    EXPECT_EQ(Reports().back(), "custom store_opened 1");
    // This saved integer is what carries the once-only rule over a restart; clearing the
    // preferences would let the event be sent again.
    EXPECT_EQ(E().Prefs().GetInt("store_opened_event_sent"), 1);

    screen->Deactivate();
    EXPECT_FALSE(screen->IsActive());
    EXPECT_FALSE(E().ActiveScene().Find("Backdrop")->ActiveInHierarchy());
    screen->Activate();
    EXPECT_EQ(Events(), Strings{"store_opened"});

    // The comparison is with the whole list of events, so a second sending would show as a second
    // entry and fail, and not be mistaken for the first one.
    Relaunch();
    ASSERT_NO_FATAL_FAILURE(Launch());
    screen->Activate();
    EXPECT_EQ(Events(), Strings{"store_opened"}) << "sent once until the saved data is cleared";
}

// Works at the exact boundary: 50 earned against a price of 50 must be enough and leave 0. The
// same button is then followed through its next two states, refused at 100 with no money and
// allowed again once 100 is earned.
TEST_F(StoreScreenTest, TheBuyButtonBuysTheCheapestItemOfItsPageWithExactlyTheMoneyNeeded) {
    ASSERT_NO_FATAL_FAILURE(Launch());
    game->EarnMoney(50);
    screen->Activate();
    StorePageController* dogs = Page(0, 0);
    engine::ui::Button* buy = dogs->BuyButton();
    // A tap goes to a place on the canvas, so the button has to be active together with its
    // parents before tapping it means anything.
    ASSERT_TRUE(buy->gameObject()->ActiveInHierarchy());
    EXPECT_EQ(buy->GetComponentInChildren<engine::ui::Text>()->GetText(), "50")
        << "dog_d, the cheapest locked";
    EXPECT_TRUE(buy->interactable);

    TapBuy(dogs);
    EXPECT_EQ(game->Money(), 0);
    EXPECT_TRUE(store->IsUnlocked("dog_d"));
    EXPECT_TRUE(Cell(0, 0, "dog_d")->IsUnlocked());
    EXPECT_EQ(store->GetActiveItemOfType(StoreItemType::Dogs), Item("dog_d"))
        << "the bought item becomes active";
    EXPECT_TRUE(Cell(0, 0, "dog_d")->IsHighlighted());
    EXPECT_FALSE(Cell(0, 0, "dog_a")->IsHighlighted());
    // The coat on the pet is compared as well as the store's active item, because the two are held
    // apart and a purchase has to reach both.
    EXPECT_EQ(Worn("Dog"), Coat(Item("dog_d")));
    EXPECT_EQ(Events(), (Strings{"store_opened", "head_is_bought dog_d"}));
    // The next item costs 100: shown, and not interactable with no money.
    EXPECT_EQ(buy->GetComponentInChildren<engine::ui::Text>()->GetText(), "100");
    EXPECT_FALSE(buy->interactable);
    // The balance is 0 and the next price 100, so this tap has to be stopped by the purchase path
    // itself; dog_b staying locked is the proof.
    TapBuy(dogs);
    EXPECT_FALSE(store->IsUnlocked("dog_b")) << "a purchase never goes through when money is short";

    // Money earned later makes the button interactable at once.
    game->EarnMoney(100);
    // No frame runs between earning and this check, so the button has to react to the change of
    // money itself and not wait for an update.
    EXPECT_TRUE(buy->interactable);
}

// A dog purchase is reported as "head_is_bought" and a cat purchase as "tongue_is_bought"; this
// test holds the second name in place and then looks at a page with nothing left to sell.
TEST_F(StoreScreenTest, CatPurchasesAreReportedAsTonguesAndAFullyBoughtPageHidesItsButton) {
    ASSERT_NO_FATAL_FAILURE(Launch());
    game->EarnMoney(100);
    screen->Activate();
    Frames(1);  // laid out before a finger can reach it
    Tap(screen->Tabs()[1]->gameObject());
    ASSERT_EQ(StoreTabController::SelectedTab(), screen->Tabs()[1]);
    StorePageController* cats = Page(1, 0);
    TapBuy(cats);
    EXPECT_TRUE(store->IsUnlocked("cat_b"));
    EXPECT_EQ(Events().back(), "tongue_is_bought cat_b");
    EXPECT_EQ(store->GetActiveItemOfType(StoreItemType::Cats), Item("cat_b"));
    EXPECT_EQ(Worn("Cat"), Coat(Item("cat_b")));
    // ActiveSelf is read here, not ActiveInHierarchy, so the button must have been switched off
    // itself; a hidden parent would not satisfy the check.
    EXPECT_FALSE(cats->BuyButton()->gameObject()->ActiveSelf()) << "every item of the page is bought";
    // With no locked cell left the search gives null, so code that asks for the next item has to
    // be ready for that.
    EXPECT_EQ(cats->FindCellOfLowestPriceItem(), nullptr);
}

// Buys three rewarded items in turn from two tabs and counts after each one, to catch an
// advertisement that gives nothing, gives two items, or gives an item of another page.
TEST_F(StoreScreenTest, EachCompletedRewardedAdvertisementUnlocksExactlyOneItemAcrossPages) {
    ASSERT_NO_FATAL_FAILURE(Launch());
    screen->Activate();
    auto& ads = dynamic_cast<sdk::RecordingAdNetwork&>(TamberTemplate::SDK::Services::Ads());
    // The store's next rewarded item is dog_r2 (price 1, Dogs); the cats page offers its own.
    EXPECT_EQ(Page(1, 1)->FindCellOfLowestPriceItem()->CellItem(), Item("cat_r1"));
    EXPECT_EQ(Page(0, 1)->FindCellOfLowestPriceItem()->CellItem(), Item("dog_r2"));

    const Strings order = {"dog_r2", "cat_r1", "dog_r1"};
    // Runs in step with the list of expected items: tab 0 gives dog_r2, tab 1 gives cat_r1, then
    // tab 0 again gives dog_r1, the one left on that page.
    const int pages[] = {0, 1, 0};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(order[i]);
        // A direct call is used because the first tab stays selected throughout, so the cats page
        // is not in reach of a finger in the second round.
        Page(pages[i], 1)->TryToBuyNextItem();
        Frames(120);  // long enough for a reveal, were one switched on
        EXPECT_FALSE(screen->isShuffling);
        EXPECT_EQ(ads.Count("rewarded"), i + 1);
        int unlockedRewarded = 0;
        // Each bool adds 0 or 1, so the sum is the number of rewarded items owned. After round i
        // it must be i + 1: for i = 1 that is dog_r2 and cat_r1, giving 2.
        for (const char* k : {"dog_r1", "dog_r2", "cat_r1"}) unlockedRewarded += store->IsUnlocked(k);
        EXPECT_EQ(unlockedRewarded, i + 1) << "one advertisement, one item";
        EXPECT_TRUE(store->IsUnlocked(order[i]));
    }
    // A listener left behind by one purchase would be called again when the next advertisement
    // completes and could unlock a second item, so each purchase has to take its own away.
    EXPECT_EQ(TamberTemplate::SDK::TamberAdvManager::Instance()->RewardedCompleted.ListenerCount(), 0);
    // Nothing left: another advertisement buys nothing and the button is gone.
    EXPECT_FALSE(Page(0, 1)->BuyButton()->gameObject()->ActiveSelf());
}

// The advert a player watches for a reward: the watch-an-ad button puts the advert screen up
// before anything is given; its close button shows only after the countdown, and the item is
// unlocked only once it is closed. The request goes through the advertisement network as before.
TEST_F(StoreScreenTest, ARewardedPurchaseShowsTheAdvertScreenBeforeTheUnlock) {
    ASSERT_NO_FATAL_FAILURE(Launch());
    // The advert screen is built by hand under the canvas. Anchors from 0 to 1 with a zero size
    // delta stretch it over the whole canvas, so its close button is laid out where a finger can
    // reach it.
    auto* advertObject = E().ActiveScene().CreateObject("AdvertScreen", E().ActiveScene().Find("Canvas"));
    auto* rect = engine::ui::RectTransform::Ensure(*advertObject);
    rect->SetAnchors(glm::vec2(0.0f), glm::vec2(1.0f));
    rect->SetSizeDelta(glm::vec2(0.0f));
    auto* advert = advertObject->AddComponent<TamberTemplate::UI::AdvertScreen>();
    // The countdown length is set before the first frame runs. With frames of a sixtieth of a
    // second it lasts 180 frames: the early close comes about 120 frames in, and the 70 more take
    // it past the end.
    advert->seconds = 3.0f;
    Frames(1);
    screen->Activate();
    auto& ads = dynamic_cast<sdk::RecordingAdNetwork&>(TamberTemplate::SDK::Services::Ads());
    Page(0, 1)->TryToBuyNextItem();
    Frames(1);
    EXPECT_EQ(ads.Count("rewarded"), 1) << "asked through the advertisement network";
    ASSERT_TRUE(advert->IsShowing()) << "the advert screen is up";
    EXPECT_FALSE(store->IsUnlocked("dog_r2")) << "nothing is given before the advertisement";
    EXPECT_FALSE(advert->CanClose());
    ASSERT_NE(advert->CloseButton(), nullptr);
    // The button must already exist and yet be hidden, so its presence alone does not tell whether
    // the advert can be closed.
    EXPECT_FALSE(advert->CloseButton()->gameObject()->ActiveInHierarchy()) << "no way out during the countdown";
    Frames(120);
    advert->Close();  // a close before the end is refused
    EXPECT_TRUE(advert->IsShowing());
    EXPECT_FALSE(store->IsUnlocked("dog_r2"));
    Frames(70);
    ASSERT_TRUE(advert->CanClose());
    // Closing is done by a finger, which also proves that the button has become visible and takes
    // input once the countdown is over.
    Tap(advert->CloseButton()->gameObject());
    EXPECT_FALSE(advert->IsShowing());
    Frames(120);  // the game's pages reveal a rewarded look with a shuffle
    EXPECT_TRUE(store->IsUnlocked("dog_r2")) << "the reward once the advertisement is closed";
    // The count is still 1 after the reward, so closing the advert screen did not ask the network
    // for another advertisement.
    EXPECT_EQ(ads.Count("rewarded"), 1);
}

// The look of a cell comes from its tint, not from a second picture: the sprite is the item's own
// icon while locked, and the purchase changes the colour.
TEST_F(StoreScreenTest, LockedCellsShowTheirOwnLookAsADarkSilhouetteAndTheIconOnceBought) {
    ASSERT_NO_FATAL_FAILURE(Launch());
    game->EarnMoney(50);
    screen->Activate();
    StoreCellController* locked = Cell(0, 0, "dog_d");
    engine::ui::Image* icon = locked->buttonImage.Get();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->sprite.Get(), Item("dog_d")->StoreIcon.Get()) << "each coat its own shape, not a padlock";
    // The three channels are added, so the range is 0 to 3. Below 0.6 means an average under 0.2 a
    // channel, nearly black, while the 2.9 asked of an owned coat is almost full white, which
    // leaves the picture's colours as they are.
    EXPECT_LT(icon->color.r + icon->color.g + icon->color.b, 0.6f) << "darkened";
    const engine::Color unlocked = Cell(0, 0, "dog_a")->buttonImage->color;
    EXPECT_GT(unlocked.r + unlocked.g + unlocked.b, 2.9f) << "a coat owned shows in its colours";
    TapBuy(Page(0, 0));
    ASSERT_TRUE(locked->IsUnlocked());
    // The icon pointer was taken before the purchase, so this also requires the same image to be
    // recoloured and not replaced by another.
    EXPECT_EQ(icon->color.r, unlocked.r);
    EXPECT_EQ(icon->color.b, unlocked.b);
}

// The press and the release are injected apart, with frames between them, because the wiggle and
// the refusal have to be looked at while they are going on.
TEST_F(StoreScreenTest, ATapOnTheBuyButtonWithoutEnoughMoneySaysSoWithAWiggleAndBuysNothing) {
    ASSERT_NO_FATAL_FAILURE(Launch());
    screen->Activate();
    StorePageController* dogs = Page(0, 0);
    engine::ui::Button* buy = dogs->BuyButton();
    ASSERT_FALSE(buy->interactable) << "dog_d costs 50, the player has none";
    // Haptics played earlier would stay in the record and could satisfy the search for the Failure
    // preset below, so the record is emptied just before the press.
    sdk::Haptics::ClearPlayed();
    Fingers().InjectPress(0, engine::ui::RectTransform::Of(*buy->gameObject())->CanvasRect().Center());
    Frames(1);
    EXPECT_TRUE(dogs->IsRefusing());
    Frames(6);
    // The rotation is a quaternion, so it is turned into Euler angles and from radians into
    // degrees. The absolute value is taken because a wiggle swings to both sides, and half a
    // degree is enough to tell it from rest.
    const glm::vec3 turned = glm::degrees(glm::eulerAngles(buy->transform()->LocalRotation()));
    EXPECT_GT(std::abs(turned.z), 0.5f) << "the button wiggles";
    Fingers().InjectRelease(0);
    Frames(1);
    EXPECT_FALSE(store->IsUnlocked("dog_d"));
    EXPECT_EQ(game->Money(), 0);
    const auto& haptics = sdk::Haptics::Played();
    EXPECT_NE(std::find(haptics.begin(), haptics.end(), sdk::HapticPreset::Failure), haptics.end());
    // The button holds more than one text, so all of them are searched. A text counts when it has
    // the words and is active with its parents; a hidden message would not have been seen by the
    // player.
    bool said = false;
    for (engine::ui::Text* text : buy->GetComponentsInChildren<engine::ui::Text>())
        said = said || (text->GetText() == "Not enough coins" && text->gameObject()->ActiveInHierarchy());
    EXPECT_TRUE(said);
    // The first text found is still the price, so the refusal is shown in a text of its own and
    // does not overwrite the amount.
    EXPECT_EQ(buy->GetComponentInChildren<engine::ui::Text>()->GetText(), "50") << "the price stays";
    Frames(100);
    EXPECT_FALSE(dogs->IsRefusing()) << "the words go after a moment";
    // With the money the tap buys, and nothing is refused.
    game->EarnMoney(50);
    TapBuy(dogs);
    EXPECT_TRUE(store->IsUnlocked("dog_d"));
    EXPECT_FALSE(dogs->IsRefusing());
}

// Both kinds of tap go through the finger path. The locked cell is tapped first, while dog_a is
// active, so a wrong selection would show at once in the active item and the highlight.
TEST_F(StoreScreenTest, ATapOnAnUnlockedCellSelectsItAndOnALockedCellDoesNothing) {
    ASSERT_NO_FATAL_FAILURE(Launch());
    // The unlock goes straight to the store before the screen is opened, so the cell hears of it
    // through the screen's opening and not through a purchase of its own.
    ASSERT_TRUE(store->UnlockItem("dog_b"));
    screen->Activate();
    auto* preview = screen->previewPanel.Get();
    EXPECT_EQ(preview->sprite.Get(), Item("dog_a")->StoreIcon.Get());
    EXPECT_TRUE(Cell(0, 0, "dog_b")->IsUnlocked()) << "unlocked elsewhere, brought up to date on opening";

    Tap(Cell(0, 0, "dog_c")->gameObject());
    EXPECT_EQ(store->GetActiveItemOfType(StoreItemType::Dogs), Item("dog_a"));
    EXPECT_TRUE(Cell(0, 0, "dog_a")->IsHighlighted());

    Tap(Cell(0, 0, "dog_b")->gameObject());
    EXPECT_EQ(store->GetActiveItemOfType(StoreItemType::Dogs), Item("dog_b"));
    EXPECT_TRUE(Cell(0, 0, "dog_b")->IsHighlighted());
    EXPECT_FALSE(Cell(0, 0, "dog_a")->IsHighlighted());
    EXPECT_EQ(preview->sprite.Get(), Item("dog_b")->StoreIcon.Get());
    EXPECT_EQ(Worn("Dog"), Coat(Item("dog_b")));
    EXPECT_EQ(Worn("Cat"), Coat(Item("cat_a"))) << "a dog selection leaves the cat as it is";

    // The preview is refreshed only when the selection changed the active item.
    preview->sprite = nullptr;
    // The emptied sprite serves as a marker. dog_b is already active, so this call must leave it
    // empty; choosing dog_a next is a real change and has to bring the icon back.
    screen->ItemSelected(Item("dog_b"), StoreItemType::Dogs);
    EXPECT_EQ(preview->sprite.Get(), nullptr);
    screen->ItemSelected(Item("dog_a"), StoreItemType::Dogs);
    EXPECT_EQ(preview->sprite.Get(), Item("dog_a")->StoreIcon.Get());
}

// The store screen is never opened here, so the pets have to get their looks from the store
// itself, both at the start and on a later selection.
TEST_F(StoreScreenTest, OnAFreshInstallationThePetsWearTheStartLooksAfterOneFrame) {
    ASSERT_NO_FATAL_FAILURE(Launch());
    EXPECT_EQ(Worn("Dog"), Coat(Item("dog_a")));
    EXPECT_EQ(Worn("Cat"), Coat(Item("cat_a")));
    // Each pet has its own material: the look of one never reaches the other renderers.
    EXPECT_NE(E().ActiveScene().Find("Dog")->GetComponent<engine::MeshRenderer>()->SharedMaterial(),
              E().ActiveScene().Find("Cat")->GetComponent<engine::MeshRenderer>()->SharedMaterial());
    ASSERT_TRUE(store->UnlockItem("cat_b"));
    store->SelectItem("cat_b", StoreItemType::Cats);
    EXPECT_EQ(Worn("Cat"), Coat(Item("cat_b"))) << "at once, no frame needed";
    EXPECT_EQ(Worn("Dog"), Coat(Item("dog_a")));
}

// Two guards are checked: the texture lookup gives null for an item of the other kind, and a
// selection whose type and item disagree is ignored.
TEST_F(StoreScreenTest, APetWearsOnlyTheLooksOfItsOwnKind) {
    ASSERT_NO_FATAL_FAILURE(Launch());
    auto* dog = E().ActiveScene().Find("Dog")->GetComponent<TamberTemplate::Store::DogController>();
    ASSERT_NE(dog, nullptr);
    EXPECT_EQ(dog->TextureOf(*Item("dog_b")), Coat(Item("dog_b")));
    // Null is the normal answer for a cat's item, so whoever puts the texture on has to test for
    // it or the pet would lose its coat.
    EXPECT_EQ(dog->TextureOf(*Item("cat_b")), nullptr);
    // A cat's item announced as a dog's look leaves the dog as it is.
    dog->ItemSelected(StoreItemType::Dogs, Item("cat_b"));
    EXPECT_EQ(Worn("Dog"), Coat(Item("dog_a")));
}

// Puts a page of eight items in front of the others, with prices 10 to 17 rising with the index.
// The cheapest locked item is then always the next index, so the loop counter names both the item
// bought and its cell.
TEST_F(StoreScreenTest, AfterAPurchaseTheGridScrollsToTheTopForTheFirstSixCellsAndToTheBottomAfter) {
    ASSERT_NO_FATAL_FAILURE(Launch([this](TamberTemplate::Store::StoreController& s) {
        StorePage big;
        big.Name = "Big";
        big.storeItemBuyMethod = StoreItemBuyMethod::Money;
        for (int i = 0; i < 8; ++i)
            big.PageItems.emplace_back(MakeItem({"dog_p" + std::to_string(i), StoreItemType::Dogs, 10 + i}));
        s.Libraries[0].libraryPages.insert(s.Libraries[0].libraryPages.begin(), big);
    }));
    game->EarnMoney(1000);
    screen->Activate();
    StorePageController* big = Page(0, 0);
    auto* grid = engine::ui::RectTransform::Of(*big->cellGrids->gameObject());
    // How far the grid is taller than its viewport. Moving it by half of this up or down from the
    // centre lines up one edge with the viewport, hence the two expected positions -d / 2 and d /
    // 2.
    const float d = grid->Size().y - grid->ParentRect()->Size().y;
    ASSERT_GT(d, 0.0f) << "three rows are taller than the viewport";
    // Eight cells at three to a row make three rows, so the height is 4 * 30 + 3 * 260 = 900.
    EXPECT_FLOAT_EQ(grid->Size().y, 4 * 30.0f + 3 * 260.0f) << "(rows + 1) spacings and rows cells";
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        TapBuy(big);
        Frames(40);  // the 0.5 s scroll
        EXPECT_TRUE(store->IsUnlocked("dog_p" + std::to_string(i)));
        // Indices 0 to 5 fill the first two rows and leave the grid at the top; index 6 is the
        // first cell of the third row and sends it to the bottom.
        EXPECT_NEAR(grid->AnchoredPosition().y, i <= 5 ? -d / 2 : d / 2, 0.5f);
    }
    // A row outside the grid, on either side, is answered with a logged error that names the row
    // asked for.
    big->FocusToRow(-1);
    EXPECT_TRUE(Logged(LogLevel::Error, "There is no row -1"));
    big->FocusToRow(9);
    EXPECT_TRUE(Logged(LogLevel::Error, "There is no row 9"));
}

// The reveal splits a purchase in two: the store owns the item at once, while its cell and the
// active item change at the end. Between the two, closing, changing tab and choosing a cell must
// all be refused.
TEST_F(StoreScreenTest, TheShuffleRevealBlocksTabsCellsAndClosingAndEndsOnTheBoughtItem) {
    ASSERT_NO_FATAL_FAILURE(Launch());
    screen->Activate();
    StorePageController* rewarded = Page(0, 1);
    rewarded->revealWithShuffle = true;
    rewarded->TryToBuyNextItem();
    EXPECT_TRUE(screen->isShuffling);
    EXPECT_TRUE(store->IsUnlocked("dog_r2")) << "the reward is saved before the reveal";
    EXPECT_FALSE(Cell(0, 1, "dog_r2")->IsUnlocked()) << "shown at the end of the reveal";

    screen->Deactivate();
    EXPECT_TRUE(screen->IsActive()) << "closing waits for the reveal";
    screen->Tabs()[1]->Select();
    EXPECT_EQ(StoreTabController::SelectedTab(), screen->Tabs()[0]);
    // dog_b is unlocked and its cell brought up to date first, so that the running reveal is the
    // one thing left that can refuse the click.
    ASSERT_TRUE(store->UnlockItem("dog_b"));
    Cell(0, 0, "dog_b")->UpdateCell();
    Cell(0, 0, "dog_b")->CellClicked();
    EXPECT_EQ(store->GetActiveItemOfType(StoreItemType::Dogs), Item("dog_a"));

    // Twelve steps from 0.05 s towards 0.2 s: about 1.5 s.
    Frames(60);
    // Steps growing from 0.05 s to 0.2 s average 0.125 s, and twelve of them take 1.5 s, or 90
    // frames at sixty a second. The looks after 60 and after 120 frames fall on either side of
    // that.
    EXPECT_TRUE(screen->isShuffling);
    Frames(60);
    EXPECT_FALSE(screen->isShuffling);
    EXPECT_TRUE(Cell(0, 1, "dog_r2")->IsUnlocked());
    EXPECT_EQ(store->GetActiveItemOfType(StoreItemType::Dogs), Item("dog_r2"));
    EXPECT_TRUE(Cell(0, 1, "dog_r2")->IsHighlighted());
    // The same call that was refused during the reveal works now, so the block is lifted when the
    // reveal ends.
    screen->Deactivate();
    EXPECT_FALSE(screen->IsActive());
}

TEST_F(StoreScreenTest, TheGamesPagesGiveARewardedItemAtOnceWithoutAReveal) {
    ASSERT_NO_FATAL_FAILURE(Launch());
    screen->Activate();
    for (int tab = 0; tab < 2; ++tab)
        for (int page = 0; page < 2; ++page) EXPECT_FALSE(Page(tab, page)->revealWithShuffle) << tab << page;
    // No frame runs between this call and the checks, so the reward, the cell and the selection
    // must all be done within the call itself.
    Page(0, 1)->TryToBuyNextItem();
    EXPECT_FALSE(screen->isShuffling);
    EXPECT_TRUE(Cell(0, 1, "dog_r2")->IsUnlocked());
    EXPECT_EQ(store->GetActiveItemOfType(StoreItemType::Dogs), Item("dog_r2"));
}

// A missing picture must not cost the player the reward or leave the item on offer, where each
// further advertisement would be spent on the same item. Both ways of giving it are run, since
// each follows its own path to the end.
TEST_F(StoreScreenTest, ARewardedItemWithoutAnIconIsGivenAndTheNextAdvertBuysTheNextItem) {
    for (const bool reveal : {true, false}) {
        SCOPED_TRACE(reveal ? "with the reveal" : "without the reveal");
        Relaunch();
        // Without this the second pass would start with dog_r2 and dog_r1 already owned from the
        // first one, and there would be nothing left to buy.
        E().Prefs().DeleteAll();  // a fresh installation each time
        ASSERT_NO_FATAL_FAILURE(Launch());
        auto& ads = dynamic_cast<sdk::RecordingAdNetwork&>(TamberTemplate::SDK::Services::Ads());
        screen->Activate();
        Item("dog_r2")->StoreIcon = nullptr;  // a content mistake: the look has no store picture
        StorePageController* rewarded = Page(0, 1);
        rewarded->revealWithShuffle = reveal;
        rewarded->TryToBuyNextItem();
        // Longer than the reveal of about 1.5 s, so the same wait serves both passes.
        Frames(130);
        ASSERT_FALSE(screen->isShuffling);
        // The picture is asked for by the reveal, so the error is expected in that pass alone.
        if (reveal) {
            EXPECT_TRUE(Logged(LogLevel::Error, "Item dog_r2 does not have any store icon"));
        }
        EXPECT_TRUE(store->IsUnlocked("dog_r2"));
        EXPECT_TRUE(Cell(0, 1, "dog_r2")->IsUnlocked()) << "not offered again";
        EXPECT_EQ(store->GetActiveItemOfType(StoreItemType::Dogs), Item("dog_r2")) << "the pet wears it";
        // The next advertisement gives the next item, and then the page has nothing left to sell.
        const int before = ads.Count("rewarded");
        rewarded->TryToBuyNextItem();
        Frames(130);
        EXPECT_EQ(ads.Count("rewarded"), before + 1);
        EXPECT_TRUE(store->IsUnlocked("dog_r1"));
        EXPECT_FALSE(rewarded->BuyButton()->gameObject()->ActiveSelf());
    }
}

// The event name has to come from the type of the item. Were it taken from the library, the two
// names checked here would come out swapped.
TEST_F(StoreScreenTest, ABoughtItemIsReportedByItsOwnTypeWhateverPageShowsIt) {
    // A cat look offered on a dogs page, and a dog look on a cats page.
    ASSERT_NO_FATAL_FAILURE(Launch([this](TamberTemplate::Store::StoreController& s) {
        s.Libraries[0].libraryPages[0].PageItems.emplace_back(Item("cat_b"));
        s.Libraries[1].libraryPages[0].PageItems.emplace_back(Item("dog_c"));
    }));
    screen->Activate();
    // The cell is unlocked directly, without money, because what matters here is the report that
    // the cell sends; the result tells whether the unlock went through.
    ASSERT_TRUE(Cell(0, 0, "cat_b")->UnlockElement());
    EXPECT_EQ(Events().back(), "tongue_is_bought cat_b");
    ASSERT_TRUE(Cell(1, 0, "dog_c")->UnlockElement());
    EXPECT_EQ(Events().back(), "head_is_bought dog_c");
}

// A third page without items is added to the dogs, so that there is a middle page where both
// arrows must show at once.
TEST_F(StoreScreenTest, ThePageArrowsStopAtTheEndsAndTheDotsShowThePage) {
    ASSERT_NO_FATAL_FAILURE(Launch([&](TamberTemplate::Store::StoreController& s) {
        s.Libraries[0].libraryPages.push_back(StoreTest::Page("More", StoreItemBuyMethod::Money, {}));
    }));
    screen->Activate();
    Frames(1);
    engine::GameObject* previous = E().ActiveScene().Find("PreviousPage");
    engine::GameObject* next = E().ActiveScene().Find("NextPage");
    auto* dots = E().ActiveScene().Find("PageDots")->GetComponent<engine::ui::PageIndicator>();
    auto* snap = E().FindObjectOfType<engine::ui::HorizontalScrollSnap>();
    ASSERT_TRUE(previous && next && dots && snap);
    // Collects the indices of all dots that are nearly opaque. Comparing the whole list with one
    // index fails when no dot is lit and also when two are.
    auto lit = [&] {
        std::vector<int> out;
        for (size_t i = 0; i < dots->Dots().size(); ++i)
            if (dots->Dots()[i]->color.a > 0.9f) out.push_back(static_cast<int>(i));
        return out;
    };
    // The dogs' three pages: the arrows walk them and vanish at each end.
    struct Step {
        const char* tap;  // the arrow tapped before the check (none: as opened)
        int page;
        bool previousShown, nextShown;
    };
    // Walks 0, 1, 2, 1, 0, so each end is reached by an arrow and each page is seen with its own
    // pair of arrows. The first row taps nothing and checks the state as opened.
    for (const Step& step : {Step{nullptr, 0, false, true}, Step{"NextPage", 1, true, true},
                             Step{"NextPage", 2, true, false}, Step{"PreviousPage", 1, true, true},
                             Step{"PreviousPage", 0, false, true}}) {
        if (step.tap) Tap(E().ActiveScene().Find(step.tap));
        // Gives the page scroll time to settle before the page, the arrows and the dots are read.
        Frames(30);
        const std::string at = step.tap ? std::string("after ") + step.tap + " to page " + std::to_string(step.page)
                                        : std::string("as opened");
        EXPECT_EQ(snap->CurrentPage(), step.page) << at;
        EXPECT_EQ(previous->ActiveInHierarchy(), step.previousShown) << at;
        EXPECT_EQ(next->ActiveInHierarchy(), step.nextShown) << at;
        EXPECT_EQ(dots->Dots().size(), 3u) << at;
        EXPECT_EQ(lit(), std::vector<int>{step.page}) << at;
    }
    // The cats' two pages: two dots, the first lit.
    Tap(screen->Tabs()[1]->gameObject());
    Frames(2);
    // The same row of dots serves both tabs, so changing tab has to cut it from three to two and
    // light the first one again.
    EXPECT_EQ(dots->Dots().size(), 2u);
    EXPECT_EQ(lit(), std::vector<int>{0});
    EXPECT_FALSE(previous->ActiveInHierarchy());
    EXPECT_TRUE(next->ActiveInHierarchy());
    // Closed, nothing of it shows.
    screen->Deactivate();
    Frames(1);
    // The dots and arrows are looked at through the hierarchy, so it is enough that a parent of
    // theirs is switched off with the screen.
    EXPECT_FALSE(dots->gameObject()->ActiveInHierarchy());
    EXPECT_FALSE(next->ActiveInHierarchy());
}

}  // namespace
}  // namespace nestwork_test
