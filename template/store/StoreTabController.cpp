/*
 * Builds a tab with its pages and moves those pages between the scroll view and the inactive panel
 * as the selection changes. BuildTab comes first, since Select returns at once without the screen
 * it stores. Select puts away the current tab through that tab's Deselect, then takes the shared
 * slot and shows its own pages. Destroy also gives up the slot, so it does not keep naming a tab
 * that is going away.
 */
#include "template/store/StoreTabController.h"

#include "engine/assets/Instantiate.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalScrollSnap.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "template/store/StorePageController.h"
#include "template/store/StoreUIController.h"

namespace TamberTemplate::Store {

namespace {
// Kept in the engine's storage, not in a static, so the selection belongs to the running engine.
struct SelectedTabSlot {
    engine::Ref<StoreTabController> tab;
};
engine::Ref<StoreTabController>& Slot() {
    return engine::Engine::Current().Storage<SelectedTabSlot>().tab;
}
}  // namespace

void StoreTabController::Describe(engine::TypeBuilder<StoreTabController>& t) {
    t.Field("iconField", &StoreTabController::iconField);
    t.Field("tabImage", &StoreTabController::tabImage);
    t.Field("nameLabel", &StoreTabController::nameLabel);
    t.Field("delselectedColorFactor", &StoreTabController::delselectedColorFactor);
    t.Method("Select", &StoreTabController::Select);
}

StoreTabController* StoreTabController::SelectedTab() {
    return Slot().Get();
}

std::vector<StorePageController*> StoreTabController::Pages() const {
    std::vector<StorePageController*> pages;
    for (const auto& page : _pages)
        if (page) pages.push_back(page.Get());
    return pages;
}

void StoreTabController::BuildTab(const StoreItemLibrary& library, StoreUIController* storeUiController) {
    _tabButton = GetComponent<engine::ui::Button>();
    _library = library;
    _storeUiController = storeUiController;
    _pages.clear();
    engine::Template* pagePrefab = storeUiController ? storeUiController->storePagePrefab.Get() : nullptr;
    engine::Transform* inactive =
        storeUiController ? storeUiController->storeInactivePagePanel.Get() : nullptr;
    if (!pagePrefab || !inactive)
        engine::Log::Error(
            "StoreTabController: the screen's storePagePrefab and storeInactivePagePanel are needed "
            "to build the pages of " +
            library.Name);
    for (const StorePage& page : library.libraryPages) {
        // Without a template or panel the tab has no pages but still gets its icon, name, colour
        // and click.
        if (!pagePrefab || !inactive) break;
        engine::GameObject* copy = engine::Instantiate(*pagePrefab, inactive->gameObject());
        StorePageController* controller = copy ? copy->GetComponent<StorePageController>() : nullptr;
        if (!controller) {
            engine::Log::Error(
                "StoreTabController: the storePagePrefab has no StorePageController on its root");
            // A copy with no controller would stay in the panel with nothing tracking it, so it is
            // removed.
            if (copy) engine::Destroy(copy);
            continue;
        }
        controller->BuildPage(page, library.itemType, storeUiController);
        _pages.emplace_back(controller);
    }
    if (engine::ui::Image* icon = iconField.Get(); icon && library.libraryIcon)
        icon->sprite = library.libraryIcon;
    if (engine::ui::Text* label = nameLabel.Get()) label->SetText(library.Name);
    // Read before the first Tint, which overwrites it; read later, the colour would already hold
    // the factor.
    if (engine::ui::Image* image = tabImage.Get()) _tabColor = image->color;
    Tint(false);
    if (engine::ui::Button* button = _tabButton.Get()) {
        engine::Ref<StoreTabController> self = this;
        button->onClick.AddListener([self] {
            if (StoreTabController* tab = self.Get()) tab->Select();
        });
    }
}

void StoreTabController::Tint(bool selected) {
    engine::ui::Image* image = tabImage.Get();
    if (!image) return;
    // The factor is applied to the stored colour, so repeated calls do not add up: a red of 0.5
    // with a factor of 1.1 gives 0.55 each time.
    const float f = selected ? 1.0f : delselectedColorFactor;
    image->color = engine::Color(_tabColor.r * f, _tabColor.g * f, _tabColor.b * f, _tabColor.a * f);
}

void StoreTabController::Select() {
    StoreUIController* screen = _storeUiController.Get();
    if (!screen || screen->isShuffling) return;
    // Also runs when this tab is the selected one: its pages leave the scroll view before they are
    // added again. It must come before the slot is set, because Deselect empties a slot that holds
    // its own tab.
    if (StoreTabController* current = SelectedTab()) current->Deselect();
    Slot() = this;
    engine::ui::HorizontalScrollSnap* scroll = screen->horizontalScrollController.Get();
    for (StorePageController* page : Pages()) {
        page->transform()->SetLocalScale(glm::vec3(1.0f));
        if (scroll) scroll->AddChild(page->gameObject());
        page->Activate();
    }
    screen->UpdatePreviewPanelWithSelectedItems();
    Tint(true);
}

void StoreTabController::Deselect() {
    StoreUIController* screen = _storeUiController.Get();
    if (engine::ui::HorizontalScrollSnap* scroll =
            screen ? screen->horizontalScrollController.Get() : nullptr) {
        // The call needs a list to fill; its contents are not used, because Pages() already names
        // the pages to put away.
        std::vector<engine::GameObject*> removed;
        scroll->RemoveAllChildren(removed);
    }
    engine::Transform* inactive = screen ? screen->storeInactivePagePanel.Get() : nullptr;
    for (StorePageController* page : Pages()) {
        page->Deactivate();
        if (inactive) page->transform()->SetParent(inactive, false);
    }
    // Another tab's selection is left as it is.
    if (SelectedTab() == this) Slot() = nullptr;
    Tint(false);
}

void StoreTabController::Destroy() {
    // Pages are destroyed one by one because they are placed under the scroll view or the inactive
    // panel, not under this tab.
    for (StorePageController* page : Pages()) engine::Destroy(page->gameObject());
    _pages.clear();
    if (SelectedTab() == this) Slot() = nullptr;
    engine::Destroy(gameObject());
}

NESTWORK_REGISTER(r.Component<StoreTabController>());

}  // namespace TamberTemplate::Store
