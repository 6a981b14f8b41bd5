#pragma once
// StoreTabController: one tab button of the store screen. It owns the pages of its library and
// shows them in the screen's horizontal scroll snap while it is the selected tab; the pages of
// the other tabs wait deactivated under the screen's storeInactivePagePanel. The selected tab is
// class-wide (one per run) and stays while the store is closed. A tab that is not selected is
// tinted tabImage's authored colour x delselectedColorFactor (all four channels).
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "template/store/StoreItemLibrary.h"

namespace engine {
template <class T>
class TypeBuilder;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace TamberTemplate::Store {

class StorePageController;
class StoreUIController;

class StoreTabController : public engine::Component {
public:
    engine::Ref<engine::ui::Image> iconField;  // editor; shows the library's icon
    engine::Ref<engine::ui::Image> tabImage;   // editor; the background, tinted by selection
    engine::Ref<engine::ui::Text> nameLabel;   // editor; shows the library's Name, or none
    float delselectedColorFactor = 1.1f;       // editor; colour factor while not selected

    // Builds the tab: one page per library page (storePagePrefab under storeInactivePagePanel),
    // the library's icon, the deselected tint, Select as the button's click.
    void BuildTab(const StoreItemLibrary& library, StoreUIController* storeUiController);
    // Unless a shuffle reveal runs: deselects the selected tab (also this one), becomes the
    // selected tab, shows its pages in the scroll snap (scale 1, each activated), refreshes the
    // preview and takes its own colour back.
    void Select();
    // Takes its pages out of the scroll snap (each deactivated, under storeInactivePagePanel),
    // clears the selected tab and tints itself as not selected.
    void Deselect();
    // Destroys the pages' objects and its own.
    void Destroy();

    // This tab's pages, in library order.
    std::vector<StorePageController*> Pages() const;
    // The library shown.
    const StoreItemLibrary& Library() const { return _library; }
    // The selected tab of this run, or nullptr.
    static StoreTabController* SelectedTab();

    static void Describe(engine::TypeBuilder<StoreTabController>& t);

private:
    void Tint(bool selected);

    StoreItemLibrary _library;
    engine::Ref<StoreUIController> _storeUiController;
    engine::Ref<engine::ui::Button> _tabButton;
    engine::Color _tabColor = engine::Color::White();
    std::vector<engine::Ref<StorePageController>> _pages;
};

}  // namespace TamberTemplate::Store
