#pragma once
// UIManager: sits on the root canvas object of the UI. Before its first frame it initialises the
// screens that are its direct children (the first UIElement on each direct child, in child order;
// deeper elements are initialised by their parent element or their own initOnStart), finds the
// swipe tutorial in its hierarchy and takes the canvas on its own object. Other parts reach the
// canvas-wide pieces through UIManager::Instance(); the curtain measures the manager's rectangle.
#include "engine/core/Object.h"
#include "template/managers/Singleton.h"

namespace engine {
template <class T>
class TypeBuilder;
namespace ui {
class Canvas;
class RectTransform;
}  // namespace ui
}  // namespace engine

namespace TamberTemplate::UI {

class SwipeTutorial;

class UIManager : public Managers::Singleton<UIManager> {
public:
    engine::Ref<engine::ui::Canvas> mainCanvas;  // set before the first frame: the canvas on this object
    engine::Ref<SwipeTutorial>
        swipeTutorial;  // set before the first frame: the first active one in this hierarchy, or none

    // The manager's own rectangle (the canvas rectangle), or nullptr when the object has none.
    engine::ui::RectTransform* RectTransform() const;

    static void Describe(engine::TypeBuilder<UIManager>& t);

protected:
    void Start() override;
};

}  // namespace TamberTemplate::UI
