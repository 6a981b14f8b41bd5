#pragma once
// StoreCellController: one cell of a store page: the item's icon once it is unlocked, its icon
// as a dark silhouette (lockedTint) while it is locked (the screen's placeholder for an item
// without an icon, or with lockedSilhouette off), and a highlight (containerImage tinted selectedColor)
// while its item is the active one of its type. A tap on an unlocked cell makes its item active
// (through the screen); a tap on a locked one does nothing.
//
// The highlighted cell of each type is class-wide (one per run): highlighting one cell takes the
// highlight off the other cell of its type. A destroyed cell counts as none.
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "template/store/StoreItem.h"
#include "template/store/StoreItemType.h"

namespace engine {
template <class T>
class TypeBuilder;
namespace ui {
class Button;
class Image;
}  // namespace ui
}  // namespace engine

namespace TamberTemplate::Store {

class StoreUIController;

class StoreCellController : public engine::Component {
public:
    engine::Ref<engine::ui::Button> cellButton;          // editor; the cell's button
    engine::Ref<engine::ui::Image> buttonImage;          // editor; the icon or the placeholder
    engine::Ref<engine::ui::Image> containerImage;       // editor; the background, tinted when highlighted
    engine::Color selectedColor = engine::Color::Red();  // editor
    engine::Color unselectedColor = engine::Color::White();  // editor
    bool lockedSilhouette = true;                            // editor; locked: the icon darkened
    engine::Color lockedTint{0.10f, 0.10f, 0.16f, 0.9f};     // editor; the silhouette's colour

    // Shows `item` of a page of `type` on `storeUiController`: listens to the cell's button, shows
    // the item's state (UpdateCell) and highlights the cell when the item is active.
    void BuildCell(StoreItem* item, StoreItemType type, StoreUIController* storeUiController);
    // Unlocked in the store: shows the icon (an item without one logs "Item <key> does not have
    // any store icon" and keeps its picture, but counts as unlocked) and highlights the cell when
    // the item is active. Locked: the icon in lockedTint (the screen's unknownSprite without an
    // icon).
    void UpdateCell();
    // Highlights this cell, taking the highlight off the cell of its type that had it.
    void SelectCell();
    // Takes the highlight off, when this cell is the highlighted one of its type.
    void UnselectCell();
    // The button's click: logs "Cell is clicked!!!"; unless a shuffle reveal runs and when the
    // item is unlocked, highlights the cell and tells the screen (ItemSelected).
    void CellClicked();
    // Buys the item shown: nothing (false) when it is unlocked in the store already; else
    // UnlockItem, the analytics event ("tongue_is_bought" for an item of type Cats, else
    // "head_is_bought", with "key"), and the icon shown. False when the unlock could not be made.
    bool UnlockElement();

    // The steps of UnlockElement, for a page that must save a purchase before it is announced:
    // the unlock in the store (false when refused), the analytics event, the icon.
    bool UnlockInStore();
    void ReportBought();
    void ShowUnlocked();

    // The item shown.
    StoreItem* CellItem() const { return _cellItem.Get(); }
    // The cell shows its item as unlocked.
    bool IsUnlocked() const { return _isUnlocked; }
    // This cell is the highlighted one of its type.
    bool IsHighlighted() const;
    // The highlighted cell of a type in this run, or nullptr.
    static StoreCellController* SelectedCell(StoreItemType type);

    static void Describe(engine::TypeBuilder<StoreCellController>& t);

private:
    StoreItemType _cellItemType = StoreItemType::Dogs;
    engine::Ref<StoreUIController> _storeUiController;
    engine::Ref<StoreItem> _cellItem;
    bool _isUnlocked = false;
    engine::Color _iconColour = engine::Color::White();  // the icon's authored colour
    bool _iconColourKept = false;
};

}  // namespace TamberTemplate::Store
