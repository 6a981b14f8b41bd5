/*
 * Reads the live scene to decide whether a purchase is possible, then carries it out with taps and
 * swipes, checking the scene's answer between gestures. Shop asks the two planning queries for a
 * tab and page, and Buy acts on that plan through ShowPage. Plans are made anew before each
 * purchase, since the last one changed the money and the next items. A false from a hook or the
 * finger ends the visit and is passed straight up. Waiting runs frames, so objects needed
 * afterwards are mostly held by Ref and tested again.
 */
#include "app/autoplay/StoreShopper.h"

#include <fmt/format.h>

#include <algorithm>

#include "app/autoplay/FingerDriver.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalScrollSnap.h"
#include "engine/ui/RectTransform.h"
#include "template/managers/GameController.h"
#include "template/store/CatController.h"
#include "template/store/CatsData.h"
#include "template/store/DogController.h"
#include "template/store/DogsData.h"
#include "template/store/StoreCellController.h"
#include "template/store/StoreController.h"
#include "template/store/StorePageController.h"
#include "template/store/StoreTabController.h"
#include "template/store/StoreUIController.h"
#include "template/ui/AdvertScreen.h"

namespace Nestwork::Autoplay {

using TamberTemplate::Managers::GameController;
using namespace TamberTemplate::Store;

namespace {
// Counts money purchases only. The rewarded item comes on top, so one visit makes at most four
// purchases.
constexpr int MAX_PURCHASES_PER_VISIT = 3;
constexpr float PAGE_SWIPE_PIXELS = 420.0f;
}  // namespace

StoreShopper::StoreShopper(engine::Engine& engine, FingerDriver& finger, Hooks hooks)
    : _engine(engine), _finger(finger), _hooks(std::move(hooks)) {}

StoreUIController* StoreShopper::Screen() const {
    // Kept by reference: a search of the whole scene costs as much as several frames.
    if (!_screen) _screen = _engine.FindObjectOfType<StoreUIController>();
    // Only a found screen is kept, so a scene without a store is searched again on each call.
    return _screen.Get();
}

// Compares the one cell each money page offers next and keeps the cheapest the money covers. With
// 500 in hand and next prices of 300, 200 and 800, 300 is taken first, 200 replaces it and 800 is
// passed over. On a tie the earlier page stays. The plan is left untouched when the result is
// false.
bool StoreShopper::NextMoneyPurchase(Plan& plan) const {
    StoreUIController* screen = Screen();
    GameController* game = GameController::Instance();
    if (!screen || !game) return false;
    // A negative value means nothing found yet, so an item with price 0 still counts as a find.
    int best = -1;
    for (StoreTabController* tab : screen->Tabs()) {
        const std::vector<StorePageController*> pages = tab->Pages();
        for (size_t i = 0; i < pages.size(); ++i) {
            if (pages[i]->Page().storeItemBuyMethod != StoreItemBuyMethod::Money) continue;
            StoreCellController* next = pages[i]->FindCellOfLowestPriceItem();
            if (!next) continue;
            const int price = next->CellItem()->Price;
            if (price <= game->Money() && (best < 0 || price < best)) {
                best = price;
                plan = {tab, static_cast<int>(i), pages[i]};
            }
        }
    }
    return best >= 0;
}

// Takes the first rewarded page in tab order that still has a next item, without comparing prices.
// Once _tookRewarded is set it refuses for the life of this object.
bool StoreShopper::NextRewardedPurchase(Plan& plan) const {
    StoreUIController* screen = Screen();
    if (!screen || _tookRewarded) return false;
    for (StoreTabController* tab : screen->Tabs()) {
        const std::vector<StorePageController*> pages = tab->Pages();
        for (size_t i = 0; i < pages.size(); ++i)
            if (pages[i]->Page().storeItemBuyMethod == StoreItemBuyMethod::Rewarded &&
                pages[i]->FindCellOfLowestPriceItem()) {
                plan = {tab, static_cast<int>(i), pages[i]};
                return true;
            }
    }
    return false;
}

bool StoreShopper::Shop(std::vector<std::string>& bought) {
    StoreUIController* screen = Screen();
    GameController* game = GameController::Instance();
    if (!screen || !game) return true;  // a scene without a store: nothing to do
    Plan plan;
    // Only the yes or no matters here, to avoid opening the store for nothing. The plan is filled
    // again once the store is open.
    if (!NextMoneyPurchase(plan) && !NextRewardedPurchase(plan)) return true;

    engine::ui::Button* open = FindButton("Activate");
    if (!open) return _hooks.fail("the level-start screen has no store button");
    if (!TapButton(open, "the store button")) return false;
    engine::Ref<StoreUIController> store = screen;
    // The wait also ends when the store is gone, so that this does not use up the level's time.
    // The next line tells the two outcomes apart.
    if (!_hooks.waitUntil([&] { return !store || store->IsActive(); }, "the store to open")) return false;
    if (!store) return _hooks.fail("the store went away");

    // The count is tested before the query, and the query refills the plan for each round.
    for (int n = 0; n < MAX_PURCHASES_PER_VISIT && NextMoneyPurchase(plan); ++n)
        if (!Buy(plan, bought)) return false;
    if (NextRewardedPurchase(plan)) {
        if (!Buy(plan, bought)) return false;
        // Set after Buy succeeds, so a failed attempt does not use up the run's one rewarded item.
        _tookRewarded = true;
    }

    engine::ui::Button* close = FindButton("Deactivate");
    if (!close) return _hooks.fail("the store has no close button");
    if (!TapButton(close, "the store's close button")) return false;
    if (!_hooks.waitUntil([&] { return !store || !store->IsActive(); }, "the store to close")) return false;
    // One check at the end covers all taps of the visit. It relies on Shop being called before the
    // run has started.
    if (game->IsGameStarted()) return _hooks.fail("a tap in the store started the run");
    return true;
}

// Selects the tab first, because pageIndex counts within that tab's own pages, then swipes until
// the scroller reports that page.
bool StoreShopper::ShowPage(const Plan& plan) {
    StoreUIController* screen = Screen();
    if (StoreTabController::SelectedTab() != plan.tab) {
        engine::ui::Button* tabButton = plan.tab->GetComponent<engine::ui::Button>();
        if (!TapButton(tabButton, "the tab " + plan.tab->Library().Name)) return false;
        if (!_hooks.waitUntil([&] { return StoreTabController::SelectedTab() == plan.tab; },
                              "the tab " + plan.tab->Library().Name + " to be selected"))
            return false;
    }
    engine::ui::HorizontalScrollSnap* scroll = screen->horizontalScrollController.Get();
    if (!scroll) return _hooks.fail("the store has no page scroller");
    auto* viewport = engine::ui::RectTransform::Of(*scroll->gameObject());
    for (int tries = 0; scroll->CurrentPage() != plan.pageIndex; ++tries) {
        // Tries 0 to 4 each make a swipe, so this fails when the fifth swipe has still not brought
        // the page.
        if (tries > 4)
            return _hooks.fail(fmt::format("swipes do not bring page {} of the store", plan.pageIndex));
        const auto c = viewport->GetWorldCorners();
        const glm::vec2 centre = glm::vec2(c[0] + c[2]) * 0.5f;
        // Dragging left brings a later page: going from page 0 to page 2 moves the finger by -420
        // pixels, and going back from 3 to 2 by +420.
        const float direction = scroll->CurrentPage() < plan.pageIndex ? -1.0f : 1.0f;
        if (!_hooks.pause() || !_finger.Swipe(centre, {direction * PAGE_SWIPE_PIXELS, 0.0f}, 6)) return false;
    }
    engine::Ref<engine::ui::HorizontalScrollSnap> ref = scroll;
    // Buy reads button positions right after this, so the page must have stopped moving even when
    // no swipe was needed.
    return _hooks.waitUntil([&] { return !ref || !ref->IsMoving(); }, "the store page to come to rest");
}

bool StoreShopper::Buy(const Plan& plan, std::vector<std::string>& bought) {
    if (!ShowPage(plan)) return false;
    StorePageController* page = plan.page;
    // Looked up again because ShowPage may have run frames since the plan was made. A page with
    // nothing left to buy is not a failure.
    StoreCellController* next = page->FindCellOfLowestPriceItem();
    if (!next) return true;
    // The item is remembered rather than its cell; the cell is searched for again after the
    // purchase.
    engine::Ref<StoreItem> item = next->CellItem();
    StoreController* store = Screen()->Store();
    const bool rewarded = page->Page().storeItemBuyMethod == StoreItemBuyMethod::Rewarded;
    if (!TapButton(page->BuyButton(), rewarded ? "the watch-an-ad button" : "the buy button")) return false;
    if (rewarded && item && !WatchAdvert(*item)) return false;
    StoreUIController* screen = Screen();
    engine::Ref<StoreUIController> screenRef = screen;
    // Being unlocked is not enough: the cell may be tapped only after isShuffling has dropped as
    // well.
    if (!_hooks.waitUntil([&] { return !item || (store->IsUnlocked(item->Key) && !screenRef->isShuffling); },
                          "the bought item to be unlocked"))
        return false;
    if (!item) return _hooks.fail("the bought item went away");
    // Recorded before the selection checks, so a purchase stays listed even if a later step fails.
    bought.push_back(fmt::format("{} ({})", item->Key, rewarded ? "ad" : std::to_string(item->Price)));

    // Select it with a tap on its cell, as a player would after the reveal.
    StoreCellController* cell = nullptr;
    for (StoreCellController* c : page->PageCells())
        if (c->CellItem() == item.Get()) cell = c;
    if (!cell || !cell->IsUnlocked())
        return _hooks.fail(item->Key + " does not show as unlocked in its cell");
    if (!_finger.Wait(30)) return false;  // the cell grid's scroll tween (0.5 s)
    if (!Tap(engine::ui::RectTransform::Of(*cell->gameObject()), "the cell of " + item->Key)) return false;
    // Read straight after the tap without a wait, so the selection must have taken effect by the
    // time Tap returns.
    if (store->GetActiveItemOfType(item->GetItemType()) != item.Get())
        return _hooks.fail(item->Key + " is not the active item after a tap on its cell");
    return CheckWorn(*item);
}

// Each wait also ends when the advert is gone or the item is already unlocked; the checks after it
// then turn those cases into failures. The unlock that follows closing is awaited by Buy, not
// here.
bool StoreShopper::WatchAdvert(const StoreItem& item) {
    TamberTemplate::UI::AdvertScreen* advert = TamberTemplate::UI::AdvertScreen::Find();
    if (!advert) return true;  // a scene without one completes the advertisement at once
    StoreController* store = Screen() ? Screen()->Store() : nullptr;
    const std::string key = item.Key;
    auto unlocked = [&] { return store && store->IsUnlocked(key); };
    engine::Ref<TamberTemplate::UI::AdvertScreen> ref = advert;
    if (!_hooks.waitUntil([&] { return !ref || ref->IsShowing() || unlocked(); }, "the advertisement to show"))
        return false;
    if (!ref || !ref->IsShowing()) return _hooks.fail(key + " was given without an advertisement");
    if (!_hooks.waitUntil([&] { return !ref || ref->CanClose() || unlocked(); },
                          "the advertisement's countdown to end"))
        return false;
    if (unlocked()) return _hooks.fail(key + " was unlocked before the advertisement ended");
    if (!ref || !ref->CloseButton()) return _hooks.fail("the advertisement has no close button");
    return Tap(engine::ui::RectTransform::Of(*ref->CloseButton()->gameObject()), "the advertisement's close button");
}

// The item's concrete type picks both the texture and the pet to look at. Any other item type
// leaves the pet null and fails.
bool StoreShopper::CheckWorn(const StoreItem& item) {
    engine::Texture* wanted = nullptr;
    PetAppearanceController* pet = nullptr;
    if (const auto* dog = dynamic_cast<const DogsData*>(&item)) {
        wanted = dog->DogTexture.Get();
        pet = _engine.FindObjectOfType<DogController>();
    } else if (const auto* cat = dynamic_cast<const CatsData*>(&item)) {
        wanted = cat->CatTexture.Get();
        pet = _engine.FindObjectOfType<CatController>();
    }
    if (!pet) return _hooks.fail("there is no pet to wear " + item.Key);
    engine::Ref<PetAppearanceController> ref = pet;
    return _hooks.waitUntil([&] { return !ref || ref->WornTexture() == wanted; },
                            fmt::format("the {} to wear {}", ref->gameObject()->Name(), item.Key));
}

// Matches the click's wiring instead of a label or object name. The target's type is tested too,
// so a method of the same name on another class does not count. It looks once and does not wait
// for a button to become interactable.
engine::ui::Button* StoreShopper::FindButton(const std::string& method) const {
    for (engine::ui::Button* b : _engine.FindObjectsOfType<engine::ui::Button>()) {
        if (!b->IsInteractable()) continue;
        for (const engine::PersistentCall& call : b->onClick.PersistentCalls())
            if (call.method == method && dynamic_cast<StoreUIController*>(call.target.Get())) return b;
    }
    return nullptr;
}

// The corners are read before the pause runs, so the target must already be at rest when this is
// called.
bool StoreShopper::Tap(engine::ui::RectTransform* rect, const std::string& what) {
    if (!rect) return _hooks.fail(what + " has no rectangle to tap");
    const auto corners = rect->GetWorldCorners();  // screen pixels on the overlay canvas
    glm::vec3 centre(0.0f);
    // A quarter of each of the four corners adds up to the centre: x values 100, 100, 300 and 300
    // give 200.
    for (const glm::vec3& c : corners) centre += c * 0.25f;
    return _hooks.pause() && _finger.Tap(glm::vec2(centre));
}

// Waits for the button to become interactable before aiming, and holds it by Ref because frames
// pass meanwhile.
bool StoreShopper::TapButton(engine::ui::Button* button, const std::string& what) {
    if (!button) return _hooks.fail("there is no " + what);
    engine::Ref<engine::ui::Button> ref = button;
    if (!_hooks.waitUntil([&] { return !ref || ref->IsInteractable(); }, what + " to be tappable"))
        return false;
    if (!ref) return _hooks.fail(what + " went away");
    return Tap(engine::ui::RectTransform::Of(*ref->gameObject()), what);
}

}  // namespace Nestwork::Autoplay
