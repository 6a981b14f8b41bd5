/*
 * Turns one catalogue page into cells and a buy button, then carries a purchase from the tap to
 * the unlocked, active cell. BuildPage has to run first, because it fills the cells, the button
 * and the money listener that the other methods read. The next item is not stored:
 * FindCellOfLowestPriceItem works it out again from the cells' locked state, so the price label,
 * the money check and both buying paths agree on it. A money purchase runs straight through
 * TryToBuyNextItem, while a rewarded one resumes in BuyNextItem from the advertisement's callback.
 * A running shuffle is marked by the screen's isShuffling and this page's _shuffleAim, and
 * FinishShuffle clears both.
 */
#include "template/store/StorePageController.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Instantiate.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Finger.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/Preferences.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "engine/tween/Tweens.h"
#include "sdk/haptics/Haptics.h"
#include "template/managers/GameController.h"
#include "template/sdk/TamberAdvManager.h"
#include "template/store/StoreCellController.h"
#include "template/store/StoreController.h"
#include "template/store/StoreUIController.h"

namespace TamberTemplate::Store {

namespace {
// Number of highlight steps in a reveal, whatever the number of cells; it also divides the
// slowdown in ShuffleToButton.
constexpr int SHUFFLES = 12;
// An index, not a count, so FinishPurchase compares with <=. The value assumes three columns and
// does not follow the grid's constraintCount.
constexpr int LAST_TOP_CELL = 5;  // cells 0..5 are on the first two rows of three
constexpr float SCROLL_SECONDS = 0.5f;
}  // namespace

void StorePageController::Describe(engine::TypeBuilder<StorePageController>& t) {
    t.Field("cellGrids", &StorePageController::cellGrids);
    t.Field("buttonGrids", &StorePageController::buttonGrids);
    t.Field("pageTitle", &StorePageController::pageTitle);
    t.Field("aimRow", &StorePageController::aimRow);
    t.Field("refusalSeconds", &StorePageController::refusalSeconds);
    t.Field("revealWithShuffle", &StorePageController::revealWithShuffle);
    // GoTop and GoBottom are overloaded, so the cast is needed to pick the form without argument,
    // which tweens.
    t.Method("GoTop", static_cast<void (StorePageController::*)()>(&StorePageController::GoTop));
    t.Method("GoBottom", static_cast<void (StorePageController::*)()>(&StorePageController::GoBottom));
    t.Method("FocusRowUnitTest", &StorePageController::FocusRowUnitTest);
    t.Method("TryToBuyNextItem", &StorePageController::TryToBuyNextItem);
}

// --- Building -------------------------------------------------------------------------------

void StorePageController::BuildPage(const StorePage& page, StoreItemType libraryTpe,
                                    StoreUIController* storeUiController) {
    _storeUiController = storeUiController;
    // The page is kept by value: later changes to the caller's StorePage do not reach this
    // controller, though the items themselves are shared through their Refs.
    _page = page;
    _libraryType = libraryTpe;
    _pageCells.clear();
    if (engine::ui::Text* title = pageTitle.Get()) title->SetText(page.Name);

    engine::ui::GridLayoutGroup* grid = cellGrids.Get();
    engine::Template* cellPrefab = storeUiController ? storeUiController->storeCellPrefab.Get() : nullptr;
    // Only logs. The loop below then skips every item, and the rest of the page, including the buy
    // button, is still built with no cells.
    if (!grid || !cellPrefab)
        engine::Log::Error(
            engine::Format("StorePageController '{}': cellGrids and the screen's storeCellPrefab are "
                           "needed to show the items",
                           page.Name));
    for (const engine::Ref<StoreItem>& item : page.PageItems) {
        // Missing items get no cell, so a cell's index can be lower than its item's index in
        // PageItems.
        if (!item || !grid || !cellPrefab) continue;
        engine::GameObject* copy = engine::Instantiate(*cellPrefab, grid->gameObject());
        StoreCellController* cell = copy ? copy->GetComponent<StoreCellController>() : nullptr;
        if (!cell) {
            engine::Log::Error(
                "StorePageController: the storeCellPrefab has no StoreCellController on its root");
            continue;
        }
        cell->BuildCell(item.Get(), libraryTpe, storeUiController);
        _pageCells.emplace_back(cell);
    }

    engine::Template* buttonPrefab = nullptr;
    if (storeUiController)
        buttonPrefab = (page.storeItemBuyMethod == StoreItemBuyMethod::Money
                            ? storeUiController->buyWithMoneyButtonPrefab
                            : storeUiController->buyWithRewardedButtonPrefab)
                           .Get();
    if (buttonPrefab && buttonGrids) {
        engine::GameObject* copy = engine::Instantiate(*buttonPrefab, buttonGrids->gameObject());
        _buyButton = copy ? copy->GetComponentInChildren<engine::ui::Button>(true) : nullptr;
    }
    if (engine::ui::Button* button = _buyButton.Get()) {
        // Stays hidden until UpdateButtonPrice finds a next item and shows it.
        button->gameObject()->SetActive(false);
        // The listener holds a Ref and tests it on each click instead of keeping a bare this, so
        // it does nothing once the page is gone.
        engine::Ref<StorePageController> self = this;
        button->onClick.AddListener([self] {
            if (StorePageController* p = self.Get()) p->TryToBuyNextItem();
        });
    } else {
        engine::Log::Error(
            engine::Format("StorePageController '{}': no buy button (set the screen's buy button "
                           "templates and this page's buttonGrids)",
                           page.Name));
    }

    // Without a game controller the page still builds, but it gets no money updates and MoneyNow
    // answers 0.
    _gameController = Managers::GameController::Request();
    if (Managers::GameController* game = _gameController.Get()) {
        engine::Ref<StorePageController> self = this;
        _moneyListener = game->OnMoneyChanged.Add([self](int money) {
            if (StorePageController* p = self.Get()) p->MoneyUpdated(money);
        });
        // The event reports changes only, so the present amount is passed in once by hand.
        MoneyUpdated(game->Money());
    }
    Deactivate();

    if (grid) {
        const int columns = std::max(grid->constraintCount, 1);
        // Rounds up, so a part-filled last row counts: 7 cells in 3 columns give (7 + 2) / 3 = 3
        // rows, and no cells give 0.
        const int rows = (static_cast<int>(_pageCells.size()) + columns - 1) / columns;
        // One spacing more than there are rows, which leaves a gap above the first row and below
        // the last. With 3 rows, cell height 100 and spacing 10 the height is 4 * 10 + 3 * 100 =
        // 340. GoTop and GoBottom measure this height.
        const float height =
            static_cast<float>(rows + 1) * grid->spacing.y + static_cast<float>(rows) * grid->cellSize.y;
        if (auto* rect = engine::ui::RectTransform::Of(*grid->gameObject()))
            rect->SetSizeWithCurrentAnchors(engine::ui::RectTransform::Axis::Vertical, height);
    }
}

// Leaves out Refs that have become empty, so callers may use the pointers without a test.
std::vector<StoreCellController*> StorePageController::PageCells() const {
    std::vector<StoreCellController*> cells;
    for (const auto& cell : _pageCells)
        if (cell) cells.push_back(cell.Get());
    return cells;
}

engine::ui::Button* StorePageController::BuyButton() const {
    return _buyButton.Get();
}

void StorePageController::Activate() {
    // The button is refreshed before the page is shown, because items may have been unlocked or
    // money spent while it was hidden.
    UpdateButtonPrice();
    gameObject()->SetActive(true);
    // Jumps without a tween, so a page opens at its first row and not where it was last left.
    GoTop(false);
}

void StorePageController::Deactivate() {
    gameObject()->SetActive(false);
}

// _shuffleAim is set only while a reveal is pending, so hiding the page at other times does
// nothing here.
void StorePageController::OnDisable() {
    // A shuffle stops with the page's object: finish its reveal so the purchase shows.
    if (_shuffleAim) FinishShuffle();
}

// Takes back the listener added in BuildPage, by its id; nothing to do when the game controller is
// already gone.
void StorePageController::OnDestroy() {
    if (Managers::GameController* game = _gameController.Get()) game->OnMoneyChanged.Remove(_moneyListener);
}

// --- Scrolling ------------------------------------------------------------------------------

void StorePageController::GoTop(bool lerp) {
    engine::ui::RectTransform* content =
        cellGrids ? engine::ui::RectTransform::Of(*cellGrids->gameObject()) : nullptr;
    engine::ui::RectTransform* viewport = content ? content->ParentRect() : nullptr;
    if (!content || !viewport) return;
    // With the grid's anchors and pivot at its centre, -d/2 lines up the two top edges: grid 900
    // and viewport 600 give d = 300 and y = -150. A grid shorter than the viewport gives a
    // negative d and still lines up at the top: 400 in 600 gives y = +100.
    const float d = content->Size().y - viewport->Size().y;
    if (lerp)
        engine::UITweens::AnchorPosY(content, -d / 2.0f, SCROLL_SECONDS);
    else
        content->SetAnchoredPosition({content->AnchoredPosition().x, -d / 2.0f});
}

void StorePageController::GoBottom(bool lerp) {
    engine::ui::RectTransform* content =
        cellGrids ? engine::ui::RectTransform::Of(*cellGrids->gameObject()) : nullptr;
    engine::ui::RectTransform* viewport = content ? content->ParentRect() : nullptr;
    if (!content || !viewport) return;
    // The mirror of GoTop: with centred anchors and pivot, +d/2 lines up the bottom edges. A grid
    // shorter than the viewport therefore moves down to the viewport's bottom edge.
    const float d = content->Size().y - viewport->Size().y;
    if (lerp)
        engine::UITweens::AnchorPosY(content, d / 2.0f, SCROLL_SECONDS);
    else
        content->SetAnchoredPosition({content->AnchoredPosition().x, d / 2.0f});
}

void StorePageController::FocusToRow(int i) {
    const int columns = cellGrids ? std::max(cellGrids->constraintCount, 1) : 1;
    // Not rounded: 7 cells in 3 columns give 2.33, so rows 0 to 2 go to the top and row 3 is an
    // error. With 6 cells rows is exactly 2, and row 2 goes to the bottom.
    const float rows = static_cast<float>(_pageCells.size()) / static_cast<float>(columns);
    const float row = static_cast<float>(i);
    if (i < 0 || row > rows) {
        engine::Log::Error("There is no row " + std::to_string(i));
        return;
    }
    if (row < rows)
        GoTop(true);
    else
        GoBottom(true);
}

void StorePageController::FocusRowUnitTest() {
    FocusToRow(aimRow);
}

// --- The next item and the buy button -------------------------------------------------------

int StorePageController::MoneyNow() const {
    const Managers::GameController* game = _gameController.Get();
    // 0 without a game controller, so UpdateButtonPrice then leaves only items priced 0 or less
    // affordable.
    return game ? game->Money() : 0;
}

// Also drops cells without an item, which is why callers read CellItem()->Price and Key without a
// test. Locked is the cell's own view and can lag behind the store, so the buying methods ask the
// store again.
std::vector<StoreCellController*> StorePageController::UnpurchasedCells() const {
    std::vector<StoreCellController*> cells;
    for (StoreCellController* cell : PageCells())
        if (!cell->IsUnlocked() && cell->CellItem()) cells.push_back(cell);
    return cells;
}

StoreCellController* StorePageController::FindCellOfLowestPriceItem() const {
    std::vector<StoreCellController*> cells = UnpurchasedCells();
    if (cells.empty()) return nullptr;
    // The stable sort keeps page order among equal prices: prices 300, 100, 100 give the second
    // cell, not the third.
    std::stable_sort(cells.begin(), cells.end(), [](StoreCellController* a, StoreCellController* b) {
        return a->CellItem()->Price < b->CellItem()->Price;
    });
    // On a rewarded page the store's choice wins only when one of this page's locked cells shows
    // it; otherwise the cheapest locked cell is used, as on a money page.
    if (_page.storeItemBuyMethod == StoreItemBuyMethod::Rewarded) {
        const StoreUIController* screen = _storeUiController.Get();
        const StoreController* store = screen ? screen->Store() : nullptr;
        if (StoreItem* next = store ? store->GetNextLockedNonRejectedRewardedItem() : nullptr)
            for (StoreCellController* cell : cells)
                if (cell->CellItem() == next) return cell;
    }
    return cells.front();
}

// Touches only interactable; the price text and the visibility are left to UpdateButtonPrice. With
// no next item the button keeps its state.
void StorePageController::MoneyUpdated(int money) {
    if (_page.storeItemBuyMethod != StoreItemBuyMethod::Money) return;
    engine::ui::Button* button = _buyButton.Get();
    StoreCellController* next = FindCellOfLowestPriceItem();
    if (button && next) button->interactable = money >= next->CellItem()->Price;
}

void StorePageController::Update() {
    // Unscaled time lets the message disappear on time even when game time is slowed or stopped.
    if (engine::ui::Text* refusal = _refusal.Get();
        refusal && refusal->gameObject()->ActiveSelf() && Engine().Time().unscaledTime >= _refusalUntil)
        refusal->gameObject()->SetActive(false);
    if (_page.storeItemBuyMethod != StoreItemBuyMethod::Money) return;
    engine::ui::Button* button = _buyButton.Get();
    // Only a visible, non-interactable button is watched. Its onClick cannot be relied on in that
    // state, so the fingers are read directly.
    if (!button || button->interactable || !button->gameObject()->ActiveInHierarchy()) return;
    auto* rect = engine::ui::RectTransform::Of(*button->gameObject());
    if (!rect) return;
    for (const engine::Finger* finger : Engine().GetSystem<engine::InputSystem>().ActiveFingers())
        if (finger && finger->IsDown() && rect->ContainsScreenPoint(finger->ScreenPosition())) {
            // Returns after the first matching finger, so several fingers landing together cause
            // one refusal.
            RefuseForMoney();
            return;
        }
}

bool StorePageController::IsRefusing() const {
    // Reads the label's own active flag, so it can be true while a parent object is hidden.
    const engine::ui::Text* refusal = _refusal.Get();
    return refusal && refusal->gameObject()->ActiveSelf();
}

void StorePageController::RefuseForMoney() {
    engine::ui::Button* button = _buyButton.Get();
    if (!button) return;
    engine::ui::Text* refusal = _refusal.Get();
    // Made on the first refusal and kept in _refusal; later refusals only show it again.
    if (!refusal) {
        // A label of its own over the button (the button's first text is its price).
        auto* parent = engine::ui::RectTransform::Ensure(*button->gameObject());
        auto* rect = engine::ui::RectTransform::Create("NotEnoughCoins", parent);
        // Anchored to the button's top centre with its own pivot at the bottom centre, so the
        // label sits 8 units above the button.
        rect->SetAnchors(glm::vec2(0.5f, 1.0f), glm::vec2(0.5f, 1.0f));
        rect->SetPivot(glm::vec2(0.5f, 0.0f));
        rect->SetAnchoredPosition(glm::vec2(0.0f, 8.0f));
        // Twice the button's width, to give the text room: a button 200 wide gives 400. The lower
        // bound of 1 keeps the width above zero when the button has no size yet.
        rect->SetSizeDelta(glm::vec2(std::max(parent->Size().x, 1.0f) * 2.0f, 64.0f));
        refusal = rect->gameObject()->AddComponent<engine::ui::Text>();
        refusal->fontSize = 44.0f;
        refusal->alignment = engine::TextAnchor::MiddleCenter;
        refusal->color = engine::Color(1.0f, 0.42f, 0.42f, 1.0f);
        // Keeps the label from catching touches meant for what lies beneath it.
        refusal->raycastTarget = false;
        refusal->SetText("Not enough coins");
        _refusal = refusal;
    }
    refusal->gameObject()->SetActive(true);
    // Each refusal restarts the time: with 1.4 seconds, refusals at 10.0 and 11.0 hide the label
    // at 12.4.
    _refusalUntil = Engine().Time().unscaledTime + refusalSeconds;
    // A wiggle: turning, because the button grid sets the button's place every frame.
    engine::Tweens::Kill(button->transform(), /*complete=*/true);
    // The previous wiggle was completed just above, so quick repeated taps do not add up to a
    // lasting tilt.
    engine::Tweens::PunchRotation(button->transform(), glm::vec3(0.0f, 0.0f, 9.0f), 0.45f, 8, 0.5f)
        .SetUpdate(true);
    sdk::Haptics::Play(sdk::HapticPreset::Failure);
}

// Also the way back from the interactable = false set during a purchase, so paths that end a
// purchase without a next step call it.
void StorePageController::UpdateButtonPrice() {
    engine::ui::Button* button = _buyButton.Get();
    if (!button) return;
    StoreCellController* next = FindCellOfLowestPriceItem();
    if (next) {
        if (_page.storeItemBuyMethod == StoreItemBuyMethod::Money) {
            const int price = next->CellItem()->Price;
            if (engine::ui::Text* label = button->GetComponentInChildren<engine::ui::Text>(true))
                label->SetText(std::to_string(price));
            button->interactable = price <= MoneyNow();
        } else {
            button->interactable = true;
        }
    }
    // With no next item the button is hidden, and its old price and interactable state stay as
    // they were.
    button->gameObject()->SetActive(next != nullptr);
}

// --- Buying ---------------------------------------------------------------------------------

void StorePageController::TryToBuyNextItem() {
    StoreUIController* screen = _storeUiController.Get();
    StoreController* store = screen ? screen->Store() : nullptr;
    // isShuffling is tested here as well as on the button, because this method is also exposed by
    // name in Describe.
    if (!screen || !store || screen->isShuffling) return;

    // Nothing is chosen or bought at the tap: BuyNextItem picks the item when the advertisement
    // completes.
    if (_page.storeItemBuyMethod == StoreItemBuyMethod::Rewarded) {
        SDK::TamberAdvManager* ads = SDK::TamberAdvManager::Request();
        if (!ads) return;
        engine::Ref<StorePageController> self = this;
        ads->RewardedCompleted.AddListener([self] {
            if (StorePageController* page = self.Get()) page->BuyNextItem();
        });
        ads->ShowRewarded();
        return;
    }

    StoreCellController* cell = FindCellOfLowestPriceItem();
    Managers::GameController* game = _gameController.Get();
    if (!cell || !game) return;
    StoreItem* item = cell->CellItem();
    const int price = item->Price;
    // The button's state may be older than the money, so the amount is checked again before
    // anything is spent.
    if (game->Money() < price) return;
    if (store->IsUnlocked(item->Key)) {  // unlocked elsewhere meanwhile: nothing to pay for
        cell->UpdateCell();
        UpdateButtonPrice();
        return;
    }
    // Blocks a second tap during the purchase; UpdateButtonPrice sets the state again on both the
    // failed and the successful way out.
    if (engine::ui::Button* button = _buyButton.Get()) button->interactable = false;

    bool spent = false, unlocked = false, saved = false;
    {
        // Opened before the spending so that both writes fall inside it. The inner braces close it
        // before the undo below, which therefore runs outside the transaction.
        engine::Preferences::Transaction purchase(Engine().Prefs(), "Buying store item " + item->Key);
        // Each step runs only if the one before succeeded: a refused spend leaves unlocked and
        // saved false, and Commit is not reached.
        spent = game->SpendMoney(price);
        unlocked = spent && cell->UnlockInStore();
        saved = unlocked && purchase.Commit();
    }
    // spent and unlocked tell how far it got, so only those steps are undone. A failed unlock
    // returns just the money; a failed commit returns the money and locks the item again.
    if (!saved) {
        // Nothing of the purchase reached the disk: give back what memory already holds.
        if (spent) game->EarnMoney(price);
        if (unlocked) store->ForgetUnlock(item->Key);
        engine::Log::Error("StorePageController: the purchase of " + item->Key +
                           " could not be saved; the money is kept and the item stays locked");
        cell->UpdateCell();
        UpdateButtonPrice();
        return;
    }
    // Reported and shown only after the commit, so a purchase that is undone is neither counted
    // nor seen as unlocked.
    cell->ReportBought();
    cell->ShowUnlocked();
    FinishPurchase(*cell);
}

void StorePageController::BuyNextItem() {
    StoreUIController* screen = _storeUiController.Get();
    StoreController* store = screen ? screen->Store() : nullptr;
    if (!store) return;
    StoreCellController* cell = FindCellOfLowestPriceItem();
    // A cell whose item was unlocked elsewhere is brought up to date, and the next one is bought.
    while (cell && store->IsUnlocked(cell->CellItem()->Key)) {
        cell->UpdateCell();
        // A cell still locked after its refresh would be found again forever, so the loop ends
        // with no cell in that case.
        cell = cell->IsUnlocked() ? FindCellOfLowestPriceItem() : nullptr;
    }
    if (!cell) {
        UpdateButtonPrice();
        return;
    }
    if (engine::ui::Button* button = _buyButton.Get()) button->interactable = false;
    // A reward that arrives while another shuffle runs is not given a second one; it is unlocked
    // and shown directly below.
    if (revealWithShuffle && !screen->isShuffling) {
        // Saved at once, so a reward is never lost to the time the reveal takes.
        if (!cell->UnlockInStore()) {
            UpdateButtonPrice();
            return;
        }
        cell->ReportBought();
        // Held as Refs because the routine runs over many frames, in which a cell may disappear.
        std::vector<engine::Ref<StoreCellController>> shuffled;
        for (StoreCellController* c : UnpurchasedCells()) shuffled.emplace_back(c);
        // The button stays non-interactable during the reveal; FinishShuffle refreshes it.
        StartRoutine(ShuffleToButton(std::move(shuffled), cell));
        return;
    }
    if (!cell->UnlockElement()) {
        UpdateButtonPrice();
        return;
    }
    FinishPurchase(*cell);
}

void StorePageController::FinishPurchase(StoreCellController& cell) {
    // Makes the bought item active. The cell is already unlocked here, so the refresh that follows
    // moves the button on to another item.
    cell.CellClicked();
    UpdateButtonPrice();
    const std::vector<StoreCellController*> cells = PageCells();
    // The index counts cells, not PageItems: index 5 scrolls to the top, index 6 to the bottom.
    const int index = static_cast<int>(std::find(cells.begin(), cells.end(), &cell) - cells.begin());
    engine::Log::Info("Index " + std::to_string(index));
    if (index <= LAST_TOP_CELL)
        GoTop(true);
    else
        GoBottom(true);
}

// --- Shuffle reveal -------------------------------------------------------------------------

engine::Routine StorePageController::ShuffleToButton(
    std::vector<engine::Ref<StoreCellController>> shuffleElements,
    engine::Ref<StoreCellController> aimElement) {
    StoreUIController* screen = _storeUiController.Get();
    if (!screen) co_return;
    screen->isShuffling = true;
    // Remembered outside the routine so that OnDisable can finish the reveal if the page is hidden
    // halfway.
    _shuffleAim = aimElement;
    const float fastest = screen->shuffleMinMaxDuration.x;
    const float slowest = screen->shuffleMinMaxDuration.y;
    // Empty Refs go first, so that count holds only real cells for the modulo below.
    std::erase_if(shuffleElements, [](const engine::Ref<StoreCellController>& c) { return !c; });
    const size_t count = shuffleElements.size();
    if (count <= 1) {
        // One cell or none gives nothing to run over, so the reveal is a single pause of the
        // slowest step.
        co_await engine::WaitForSeconds(slowest);
    } else {
        for (int i = 0; i < SHUFFLES; ++i) {
            // Wraps round when there are fewer cells than steps: with 5 cells, steps 0 to 11 visit
            // 0 1 2 3 4 0 1 2 3 4 0 1.
            engine::Ref<StoreCellController> element = shuffleElements[static_cast<size_t>(i) % count];
            if (element) element->SelectCell();
            // Grows evenly from fastest and stops just short of slowest: for 0.1 and 0.7, step 0
            // waits 0.1 s, step 6 waits 0.4 s and step 11 waits 0.65 s.
            co_await engine::WaitForSeconds(fastest +
                                            (slowest - fastest) * static_cast<float>(i) / SHUFFLES);
            // Tested again because the cell may have gone during the wait.
            if (element) element->UnselectCell();
        }
    }
    FinishShuffle();
}

void StorePageController::FinishShuffle() {
    engine::Ref<StoreCellController> aim = _shuffleAim;
    // Cleared before anything else, so an OnDisable caused by the calls below does not finish the
    // same reveal twice.
    _shuffleAim = nullptr;
    // Lowered before CellClicked, since cell taps are blocked while it is set.
    if (StoreUIController* screen = _storeUiController.Get()) screen->isShuffling = false;
    if (StoreCellController* cell = aim.Get()) {
        if (!cell->UnlockElement()) cell->UpdateCell();  // saved already: show it unlocked
        cell->CellClicked();
    }
    // Runs even when the aim cell is gone, so the button disabled by BuyNextItem is refreshed in
    // that case too.
    UpdateButtonPrice();
}

NESTWORK_REGISTER(r.Component<StorePageController>());

}  // namespace TamberTemplate::Store
