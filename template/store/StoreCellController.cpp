/*
 * Draws one store item in a page cell, keeps the highlight and turns taps into a selection.
 * BuildCell comes first: it stores the item, the type and the screen that the other methods read,
 * then hooks up the button and draws the state. The unlock state comes from the StoreController
 * reached through the screen, while the highlighted cell of each type sits in a map shared by the
 * cells of the running engine. A tap moves the highlight and then tells the screen; an unlock goes
 * to the store first, then to analytics, then to the picture.
 */
#include "template/store/StoreCellController.h"

#include <map>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "sdk/analytics/AnalyticsParams.h"
#include "template/managers/GameController.h"
#include "template/sdk/Services.h"
#include "template/store/StoreController.h"
#include "template/store/StoreUIController.h"

namespace TamberTemplate::Store {

namespace {
// Lives in the engine's storage, so the highlight belongs to the current engine and not to one
// cell or page.
struct SelectedCells {
    std::map<StoreItemType, engine::Ref<StoreCellController>> cells;
};
std::map<StoreItemType, engine::Ref<StoreCellController>>& Selected() {
    return engine::Engine::Current().Storage<SelectedCells>().cells;
}
}  // namespace

void StoreCellController::Describe(engine::TypeBuilder<StoreCellController>& t) {
    t.Field("cellButton", &StoreCellController::cellButton);
    t.Field("buttonImage", &StoreCellController::buttonImage);
    t.Field("containerImage", &StoreCellController::containerImage);
    t.Field("selectedColor", &StoreCellController::selectedColor);
    t.Field("unselectedColor", &StoreCellController::unselectedColor);
    t.Field("lockedSilhouette", &StoreCellController::lockedSilhouette);
    t.Field("lockedTint", &StoreCellController::lockedTint);
    t.Method("CellClicked", &StoreCellController::CellClicked);
}

// Returns nullptr both for a type without an entry and for an entry that UnselectCell has emptied.
StoreCellController* StoreCellController::SelectedCell(StoreItemType type) {
    auto& cells = Selected();
    auto it = cells.find(type);
    return it == cells.end() ? nullptr : it->second.Get();
}

bool StoreCellController::IsHighlighted() const {
    return SelectedCell(_cellItemType) == this;
}

void StoreCellController::BuildCell(StoreItem* item, StoreItemType type,
                                    StoreUIController* storeUiController) {
    auto& cells = Selected();
    // try_emplace leaves an existing entry alone, so building further cells does not drop a
    // highlight that is already set.
    cells.try_emplace(StoreItemType::Dogs);
    cells.try_emplace(StoreItemType::Cats);
    _cellItemType = type;
    _storeUiController = storeUiController;
    _cellItem = item;
    // The colour must be read before UpdateCell can put lockedTint on the image, and only once; on
    // a second build the tint could be taken for the authored colour.
    if (engine::ui::Image* image = buttonImage.Get(); image && !_iconColourKept) {
        _iconColour = image->color;
        _iconColourKept = true;
    }
    if (engine::ui::Button* button = cellButton.Get()) {
        // The listener holds a Ref and checks it on each click, rather than keeping a raw pointer
        // to the cell.
        engine::Ref<StoreCellController> self = this;
        button->onClick.AddListener([self] {
            if (StoreCellController* cell = self.Get()) cell->CellClicked();
        });
    }
    UpdateCell();
    if (item && item->IsSelected()) SelectCell();
}

void StoreCellController::UpdateCell() {
    StoreItem* item = _cellItem.Get();
    StoreUIController* screen = _storeUiController.Get();
    StoreController* store = screen ? screen->Store() : nullptr;
    if (!item || !store) return;
    if (store->IsUnlocked(item->Key)) {
        if (!item->StoreIcon) {
            engine::Log::Error("Item " + item->Key + " does not have any store icon");
            // The look stays as it was, but the item is the player's: the page must not offer
            // (and an advert must not pay for) it again.
            _isUnlocked = true;
            if (item->IsSelected()) SelectCell();
            return;
        }
        ShowUnlocked();
        if (item->IsSelected()) SelectCell();
    } else {
        // Locked: the item's own look as a dark silhouette, so that each coat can be told apart
        // before it is bought; the screen's placeholder only for an item without an icon.
        if (engine::ui::Image* image = buttonImage.Get()) {
            // With lockedSilhouette on and an icon present, the cell shows that icon in
            // lockedTint; if either is missing it shows unknownSprite in the authored colour.
            const bool silhouette = lockedSilhouette && item->StoreIcon;
            image->sprite = silhouette ? item->StoreIcon : screen->unknownSprite;
            image->color = silhouette ? lockedTint : _iconColour;
        }
        _isUnlocked = false;
    }
}

void StoreCellController::SelectCell() {
    auto& cells = Selected();
    // The old highlight goes first. When this cell already holds it, UnselectCell paints it
    // unselected and the next line paints it selected again; the other way round it would end up
    // unselected.
    if (StoreCellController* current = SelectedCell(_cellItemType)) current->UnselectCell();
    if (engine::ui::Image* image = containerImage.Get()) image->color = selectedColor;
    cells[_cellItemType] = this;
}

void StoreCellController::UnselectCell() {
    // Without this test, a cell that is not highlighted would empty the entry held by another cell
    // of its type.
    if (!IsHighlighted()) return;
    Selected()[_cellItemType] = nullptr;
    if (engine::ui::Image* image = containerImage.Get()) image->color = unselectedColor;
}

void StoreCellController::CellClicked() {
    engine::Log::Info("Cell is clicked!!!");
    StoreUIController* screen = _storeUiController.Get();
    StoreController* store = screen ? screen->Store() : nullptr;
    StoreItem* item = _cellItem.Get();
    if (!screen || !store || !item || screen->isShuffling) return;
    if (!store->IsUnlocked(item->Key)) return;
    // The highlight moves before the screen is told, so SelectedCell already returns this cell
    // while ItemSelected runs.
    SelectCell();
    screen->ItemSelected(item, _cellItemType);
}

bool StoreCellController::UnlockElement() {
    // A refused unlock ends here, so neither the event nor the unlocked look can appear for it.
    if (!UnlockInStore()) return false;
    ReportBought();
    ShowUnlocked();
    return true;
}

bool StoreCellController::UnlockInStore() {
    StoreUIController* screen = _storeUiController.Get();
    StoreController* store = screen ? screen->Store() : nullptr;
    StoreItem* item = _cellItem.Get();
    if (!store || !item) return false;
    // Asking first keeps an item that is already unlocked from reaching UnlockItem, which would
    // log an error for it.
    if (store->IsUnlocked(item->Key)) return false;
    return store->UnlockItem(item->Key);
}

void StoreCellController::ReportBought() {
    StoreItem* item = _cellItem.Get();
    if (!item) return;
    Managers::GameController* game = Managers::GameController::Instance();
    sdk::AnalyticsParams params;
    params.Add("key", item->Key);
    SDK::Services::Analytics().CustomEvent(
        // Named from the item's own type: a page may show items of another type.
        item->GetItemType() == StoreItemType::Cats ? "tongue_is_bought" : "head_is_bought",
        (game ? game->Level() : 0) + 1, &params);
}

// Changes only the cell, not the store. The colour is put back as well as the sprite, because the
// locked look may have left lockedTint on the image.
void StoreCellController::ShowUnlocked() {
    StoreItem* item = _cellItem.Get();
    if (engine::ui::Image* image = buttonImage.Get(); image && item) {
        if (item->StoreIcon) image->sprite = item->StoreIcon;
        image->color = _iconColour;
    }
    _isUnlocked = true;
}

NESTWORK_REGISTER(r.Component<StoreCellController>());

}  // namespace TamberTemplate::Store
