/*
 * Turns the store's catalogue into a set of tab objects and runs the open and close cycle of the
 * screen around them. Start() takes the store first, because building the tabs, selecting items
 * and drawing the preview all read it and give up quietly without it. Cells hand a selection to
 * ItemSelected(), which passes it to the store and refreshes the preview. The tab the preview
 * follows comes from the class-wide selection in StoreTabController, not from a field here. The
 * back key handler lives from Activate() to Deactivate() or OnDestroy(), and a zero _backHandler
 * means none is registered.
 */
#include "template/store/StoreUIController.h"

#include <algorithm>

#include "engine/assets/Instantiate.h"
#include "engine/core/Engine.h"
#include "engine/input/BackNavigation.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalScrollSnap.h"
#include "engine/ui/Image.h"
#include "template/managers/GameController.h"
#include "template/sdk/Services.h"
#include "template/store/StoreCellController.h"
#include "template/store/StoreController.h"
#include "template/store/StorePageController.h"
#include "template/store/StoreTabController.h"

namespace TamberTemplate::Store {

void StoreUIController::Describe(engine::TypeBuilder<StoreUIController>& t) {
    t.Field("storeTabPrefab", &StoreUIController::storeTabPrefab);
    t.Field("storePagePrefab", &StoreUIController::storePagePrefab);
    t.Field("storeCellPrefab", &StoreUIController::storeCellPrefab);
    t.Field("storeTabPanel", &StoreUIController::storeTabPanel);
    t.Field("storeInactivePagePanel", &StoreUIController::storeInactivePagePanel);
    t.Field("unknownSprite", &StoreUIController::unknownSprite);
    t.Field("buyWithMoneyButtonPrefab", &StoreUIController::buyWithMoneyButtonPrefab);
    t.Field("buyWithRewardedButtonPrefab", &StoreUIController::buyWithRewardedButtonPrefab);
    t.Field("horizontalScrollController", &StoreUIController::horizontalScrollController);
    t.Field("shuffleMinMaxDuration", &StoreUIController::shuffleMinMaxDuration);
    t.Field("previewPanel", &StoreUIController::previewPanel);
    t.Method("Activate", &StoreUIController::Activate);
    t.Method("Deactivate", &StoreUIController::Deactivate);
    t.Method("BuildStore", &StoreUIController::BuildStore);
}

void StoreUIController::Start() {
    _store = StoreController::Request();
    BuildStore();
}

StoreController* StoreUIController::Store() const {
    return _store.Get();
}

// Skips tabs whose objects have been destroyed since they were built, so callers can use the
// pointers without a null check.
std::vector<StoreTabController*> StoreUIController::Tabs() const {
    std::vector<StoreTabController*> tabs;
    for (const auto& tab : _storeTabs)
        if (tab) tabs.push_back(tab.Get());
    return tabs;
}

void StoreUIController::BuildStore() {
    // Clearing comes before the checks, so a rebuild that fails them leaves no tabs rather than
    // old ones, and Activate() then refuses to open.
    ClearStore();
    StoreController* store = _store.Get();
    engine::Template* tabPrefab = storeTabPrefab.Get();
    if (!store) return;  // Request() has said there is none
    if (!tabPrefab || !storeTabPanel) {
        engine::Log::Error(
            "StoreUIController: storeTabPrefab and storeTabPanel are needed to build the store");
        return;
    }
    for (size_t i = 0; i < store->Libraries.size(); ++i) {
        engine::GameObject* copy = engine::Instantiate(*tabPrefab, storeTabPanel->gameObject());
        // A missing copy and a prefab without the component on its root both end in the error
        // below; a copy that was made is destroyed so it does not stay in the tab panel.
        StoreTabController* tab = copy ? copy->GetComponent<StoreTabController>() : nullptr;
        if (!tab) {
            engine::Log::Error("StoreUIController: the storeTabPrefab has no StoreTabController on its root");
            if (copy) engine::Destroy(copy);
            continue;
        }
        copy->SetName("Tab " + std::to_string(i));
        tab->BuildTab(store->Libraries[i], this);
        _storeTabs.emplace_back(tab);
    }
}

void StoreUIController::ClearStore() {
    for (const auto& tab : _storeTabs)
        if (StoreTabController* t = tab.Get()) t->Destroy();
    _storeTabs.clear();
}

// Switches the children and leaves this component's own object as it is.
void StoreUIController::SetChildrenActive(bool active) {
    engine::GameObject* self = gameObject();
    for (int i = 0; i < self->ChildCount(); ++i) self->Child(i)->SetActive(active);
}

void StoreUIController::Activate() {
    std::vector<StoreTabController*> tabs = Tabs();
    if (tabs.empty()) {
        engine::Log::Error(
            "StoreUIController: the store has no tabs to show (the catalogue needs a library)");
        return;
    }
    // The children go active before the tab is selected, so the pages enter the scroll snap while
    // the screen's parts are already active.
    SetChildrenActive(true);
    tabs.front()->Select();
    // Covers the pages of the hidden tabs as well, so a later tab change needs no further pass
    // from here.
    for (StoreTabController* tab : tabs)
        for (StorePageController* page : tab->Pages())
            for (StoreCellController* cell : page->PageCells()) cell->UpdateCell();
    UpdatePreviewPanelWithSelectedItems();
    _isActive = true;
    // While open, the back key closes the store (it is the top panel until something opens over it).
    if (_backHandler == 0) {
        // The handler holds a Ref, so a press after the screen is destroyed returns false instead
        // of touching it. During a shuffle Deactivate() does nothing, yet the handler still
        // returns true, so the press counts as handled and the store stays open. The zero check
        // above keeps a second Activate() without a close from registering twice.
        engine::Ref<StoreUIController> self = this;
        _backHandler = engine::BackNavigation::Add([self] {
            if (!self || !self->IsActive()) return false;
            self->Deactivate();
            return true;
        });
    }

    engine::Preferences& prefs = Engine().Prefs();
    if (prefs.GetInt(STORE_OPENED_SAVE_KEY, 0) != 1) {
        prefs.SetInt(STORE_OPENED_SAVE_KEY, 1);
        Managers::GameController* game = Managers::GameController::Instance();
        // The level is reported one higher than Level(): 4 is sent as 5, and without a game
        // controller the value is 1.
        SDK::Services::Analytics().CustomEvent("store_opened", (game ? game->Level() : 0) + 1);
    }
}

void StoreUIController::Deactivate() {
    if (isShuffling) return;
    SetChildrenActive(false);
    _isActive = false;
    engine::BackNavigation::Remove(_backHandler);
    _backHandler = 0;
}

// Removes the handler without looking at isShuffling, since a destroyed screen must give up the
// back key even in the middle of a reveal.
void StoreUIController::OnDestroy() {
    engine::BackNavigation::Remove(_backHandler);
    _backHandler = 0;
}

void StoreUIController::ItemSelected(StoreItem* selectedItem, StoreItemType type) {
    StoreController* store = _store.Get();
    if (!store || !selectedItem) return;
    // Read before SelectItem(), which makes the item active and would hide the difference. The
    // store is still told about an item that was already active; just the preview refresh is
    // skipped.
    const bool wasActive = store->IsSelected(selectedItem);
    store->SelectItem(selectedItem->Key, type);
    if (!wasActive) UpdatePreviewPanelWithSelectedItems();
}

void StoreUIController::UpdatePreviewPanelWithSelectedItems() {
    StoreController* store = _store.Get();
    engine::ui::Image* preview = previewPanel.Get();
    StoreTabController* selected = StoreTabController::SelectedTab();
    if (!store || !preview || !selected) return;
    const auto it =
        std::find_if(_storeTabs.begin(), _storeTabs.end(),
                     [&](const engine::Ref<StoreTabController>& tab) { return tab.Get() == selected; });
    const size_t index = static_cast<size_t>(it - _storeTabs.begin());
    if (it == _storeTabs.end() || index >= store->Libraries.size()) return;
    // With no active item of that type the preview keeps the picture it had.
    if (StoreItem* active = store->GetActiveItemOfType(store->Libraries[index].itemType))
        preview->sprite = active->StoreIcon;
}

NESTWORK_REGISTER(r.Component<StoreUIController>());

}  // namespace TamberTemplate::Store
