#pragma once
// StorePageController: one store page: a grid of cells (one per item of its catalogue page) and
// one buy button. The player never picks what to buy: the button buys the next item the page
// offers, the cheapest one not bought yet (on a rewarded page, the store's next rewarded item
// the player has not turned down, when this page shows it). Money pages spend through the game
// controller; rewarded pages ask the ad manager and buy when the advertisement completes.
//
// Buy button: shown exactly when there is a next item; on a money page its first text child
// shows the price and it is interactable while the money covers it (followed through
// OnMoneyChanged); on a rewarded page it is interactable. A finger that touches down on a money
// page's button while the money is short gets "Not enough coins" over the button for
// refusalSeconds, a wiggle of the button and a failure haptic (the button itself stays
// non-interactable: nothing is bought).
//
// A money purchase is one step of the preferences store: the money spent and the item unlocked
// are saved in one transaction, so a killed process leaves both or neither; when the save fails
// the money and the item are given back and the cell stays locked. The bought item then becomes
// active (saved on its own) and the purchase is reported to analytics.
//
// After a purchase the cell grid scrolls to the top (cells 0..5) or the bottom (later cells).
// GoTop / GoBottom move the grid's anchored y to -d/2 / +d/2, d = grid height - viewport height
// (the viewport is the grid's parent), with a 0.5 s tween when lerp is set.
//
// Shuffle reveal (ShuffleToButton): a frame routine that runs a highlight over some cells,
// slowing from shuffleMinMaxDuration x to y seconds a step, and ends on the aim cell, which it
// then shows unlocked and makes active. While it runs, the screen's isShuffling blocks tab
// changes, cell taps, buying and closing. The buy flow starts it only when revealWithShuffle is
// set (off by default and in the game's page template): a rewarded purchase is then unlocked
// and saved at once and revealed by a shuffle over the page's locked cells.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/events/Notification.h"
#include "engine/routine/Routine.h"
#include "template/store/StoreItemType.h"
#include "template/store/StorePage.h"

namespace engine {
template <class T>
class TypeBuilder;
namespace ui {
class Button;
class GridLayoutGroup;
class Text;
}  // namespace ui
}  // namespace engine
namespace TamberTemplate::Managers {
class GameController;
}

namespace TamberTemplate::Store {

class StoreCellController;
class StoreUIController;

class StorePageController : public engine::Component {
public:
    engine::Ref<engine::ui::GridLayoutGroup> cellGrids;    // editor; parent of the cells
    engine::Ref<engine::ui::GridLayoutGroup> buttonGrids;  // editor; parent of the buy button
    engine::Ref<engine::ui::Text> pageTitle;               // editor; shows the page's Name, or none
    int aimRow = 0;                                        // editor; row of FocusRowUnitTest
    bool revealWithShuffle = false;                        // editor; rewarded purchases shuffle first
    float refusalSeconds = 1.4f;                           // editor; how long "Not enough coins" shows

    // Builds the page: one cell per item (storeCellPrefab under cellGrids), the buy button of the
    // page's buy method (hidden until the page is shown), the money listener, the grid's height
    // for its rows; the page ends deactivated.
    void BuildPage(const StorePage& page, StoreItemType libraryTpe, StoreUIController* storeUiController);
    // UpdateButtonPrice, activates the page's object, GoTop(false).
    void Activate();
    // Deactivates the page's object.
    void Deactivate();
    // Scrolls the cell grid to its top / bottom (see above); the forms without argument tween.
    void GoTop(bool lerp);
    void GoBottom(bool lerp);
    void GoTop() { GoTop(true); }
    void GoBottom() { GoBottom(true); }
    // i < 0 or above rows (cells / columns): "There is no row <i>"; i below rows: GoTop(true);
    // i equal to rows: GoBottom(true).
    void FocusToRow(int i);
    // FocusToRow(aimRow).
    void FocusRowUnitTest();

    // The buy button's click (see above).
    void TryToBuyNextItem();
    // Buys the next item without payment (the completion of a rewarded advertisement); nothing
    // when every item is bought.
    void BuyNextItem();
    // The cell of the next item (see above), or nullptr when every cell is bought.
    StoreCellController* FindCellOfLowestPriceItem() const;
    // Refreshes the buy button (see above).
    void UpdateButtonPrice();
    // OnMoneyChanged: on a money page, the button is interactable when money covers the next item.
    void MoneyUpdated(int money);
    // The refusal of a tap on the buy button while the money is short (see above).
    void RefuseForMoney();
    // "Not enough coins" is showing over the buy button.
    bool IsRefusing() const;
    // The shuffle reveal (see above).
    engine::Routine ShuffleToButton(std::vector<engine::Ref<StoreCellController>> shuffleElements,
                                    engine::Ref<StoreCellController> aimElement);

    // The cells in page order.
    std::vector<StoreCellController*> PageCells() const;
    // The page shown and its buy button.
    const StorePage& Page() const { return _page; }
    engine::ui::Button* BuyButton() const;

    static void Describe(engine::TypeBuilder<StorePageController>& t);

protected:
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::vector<StoreCellController*> UnpurchasedCells() const;
    // The bought cell becomes active, the button is refreshed, the grid scrolls to it.
    void FinishPurchase(StoreCellController& cell);
    void FinishShuffle();
    int MoneyNow() const;

    engine::Ref<engine::ui::Button> _buyButton;
    engine::Ref<Managers::GameController> _gameController;
    StorePage _page;
    StoreItemType _libraryType = StoreItemType::Dogs;
    engine::Ref<StoreUIController> _storeUiController;
    std::vector<engine::Ref<StoreCellController>> _pageCells;
    engine::ListenerId _moneyListener = 0;
    engine::Ref<StoreCellController> _shuffleAim;  // the cell a running shuffle ends on
    engine::Ref<engine::ui::Text> _refusal;         // "Not enough coins", made on the first refusal
    double _refusalUntil = -1.0;                    // unscaled time the refusal hides
};

}  // namespace TamberTemplate::Store
