#pragma once
// StoreUIController: the store screen. Builds one tab per catalogue library (before its first
// frame), opens and closes (its direct child objects are the screen's parts: all active while it
// is open, all inactive while it is closed), previews the active item of the selected tab's type
// and takes item selections from the cells.
//
// Activate() (opens; bound to the store button): every direct child activated, the first tab
// selected, every cell of every page brought up to date (items unlocked elsewhere show), the
// preview updated; the first opening ever (preferences integer "store_opened_event_sent" not 1)
// writes 1 there and reports the custom event "store_opened". A store without tabs does not open.
// Deactivate() (closes; bound to the close button) does nothing while a shuffle reveal runs.
// While open, the back key (Escape, a phone's back button: engine::BackNavigation) closes it.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/assets/Template.h"
#include "engine/assets/Texture.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "template/store/StoreItemType.h"

namespace engine {
template <class T>
class TypeBuilder;
namespace ui {
class GridLayoutGroup;
class HorizontalScrollSnap;
class Image;
}  // namespace ui
}  // namespace engine

class StoreItem;

namespace TamberTemplate::Store {

class StoreController;
class StoreTabController;

class StoreUIController : public engine::Component {
public:
    static constexpr const char* STORE_OPENED_SAVE_KEY = "store_opened_event_sent";

    engine::Ref<engine::Template> storeTabPrefab;               // editor; a tab (StoreTabController + Button)
    engine::Ref<engine::Template> storePagePrefab;              // editor; a page (StorePageController)
    engine::Ref<engine::Template> storeCellPrefab;              // editor; a cell (StoreCellController)
    engine::Ref<engine::ui::GridLayoutGroup> storeTabPanel;     // editor; parent of the tabs
    engine::Ref<engine::Transform> storeInactivePagePanel;      // editor; parent of hidden pages
    engine::Ref<engine::Texture> unknownSprite;                 // editor; the picture of a locked cell
    engine::Ref<engine::Template> buyWithMoneyButtonPrefab;     // editor
    engine::Ref<engine::Template> buyWithRewardedButtonPrefab;  // editor
    engine::Ref<engine::ui::HorizontalScrollSnap> horizontalScrollController;  // editor; the pages shown
    bool isShuffling = false;  // a shuffle reveal runs: tab changes, cell taps, buying and closing wait
    glm::vec2 shuffleMinMaxDuration{0.05f, 0.2f};  // editor; seconds of the fastest and slowest steps
    engine::Ref<engine::ui::Image> previewPanel;   // editor; the icon of the active item

    // The store (set before the first frame).
    StoreController* Store() const;
    // The screen is open.
    bool IsActive() const { return _isActive; }
    // The tabs, in library order.
    std::vector<StoreTabController*> Tabs() const;

    // Destroys the tabs and builds one per library of the store, named "Tab 0", "Tab 1", ...
    void BuildStore();
    // Destroys every tab (and its pages).
    void ClearStore();
    // Opens the screen (see above).
    void Activate();
    // Closes the screen; nothing while a shuffle reveal runs.
    void Deactivate();
    // From a cell: makes the item active and refreshes the preview when it was not active before.
    void ItemSelected(StoreItem* selectedItem, StoreItemType type);
    // The preview shows the icon of the active item of the selected tab's library type.
    void UpdatePreviewPanelWithSelectedItems();

    static void Describe(engine::TypeBuilder<StoreUIController>& t);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void SetChildrenActive(bool active);

    std::vector<engine::Ref<StoreTabController>> _storeTabs;
    engine::Ref<StoreController> _store;
    bool _isActive = false;
    int _backHandler = 0;  // BackNavigation id while open
};

}  // namespace TamberTemplate::Store
