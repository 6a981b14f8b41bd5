#pragma once
// UIElement: the base of every screen. It owns a set of UI objects (uiObjects) and nested child
// elements (subUIElements) and shows or hides them as one. The element's own scene object stays
// active while the element is hidden, so that the component keeps hearing notifications; only its
// UI objects are switched on and off.
//
// Lifecycle: not initialised -> initialised (exactly once) -> shown / hidden any number of times.
//   Initialize()   is called by the UIManager for its direct children, by a parent element for
//                  its subUIElements, or by the element itself before its first frame when
//                  initOnStart is set. A second call logs an error and the base changes nothing.
//                  Afterwards the own object is active and every UI object hidden.
//   SetActive(b)   shows / hides the children (showing only those with activateWithParent), then
//                  the UI objects; an element that is not initialised logs an error instead.
// Subclasses override Initialize() to subscribe to the game controller: they call the base first
// and subscribe through Listen(), so that OnDestroy removes exactly what they added (also when
// they were initialised twice and so listen twice).
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/events/Notification.h"
#include "template/managers/GameController.h"

namespace engine {
template <class T>
class TypeBuilder;
namespace ui {
class RectTransform;
}
}  // namespace engine

namespace TamberTemplate::Managers {
class LevelManager;
}

namespace TamberTemplate::UI {

class UIManager;

class UIElement : public engine::Component {
public:
    bool initOnStart = false;        // editor; the element initialises itself before its first frame
    bool activateOnStart = false;    // editor; the element shows itself before its first frame
    bool activateWithParent = true;  // editor; shown when its parent element is shown

    // Prepares the element once: takes the managers (Request), activates the own object,
    // initialises the children in order, hides every UI object. Repeated calls log an error.
    virtual void Initialize();
    // SetActive(true) through the overridable slot.
    virtual void Activate();
    // SetActive(false) through the overridable slot.
    virtual void Deactivate();
    // Shows (true) or hides (false) the children and the UI objects; logs an error and changes
    // nothing when the element is not initialised. Never switches the own object.
    virtual void SetActive(bool activate);
    // Editor tooling: own object active, every UI object hidden, the same for every child.
    virtual void PrepareForBuild();
    // Whether the element is shown.
    bool IsActive() const { return isActive; }
    // Whether Initialize() has run.
    bool IsInitialized() const { return isInitialized; }

    static void Describe(engine::TypeBuilder<UIElement>& t);

protected:
    // Before the first frame: Initialize() when initOnStart, then SetActive(true) when
    // activateOnStart (both through the overridable slots).
    void Start() override;
    // Removes the listeners added with Listen.
    void OnDestroy() override;

    // Adds `listener` to `notification` (a notification of `game`) and remembers it, so that
    // OnDestroy removes it again from that controller if it still exists. No-op without game.
    void Listen(Managers::GameController* game, engine::Notification<>& notification,
                std::function<void()> listener);
    // Removes every listener added with Listen from the controllers that still exist.
    void RemoveListeners();

    std::vector<engine::Ref<engine::ui::RectTransform>>
        uiObjects;                                      // editor; shown and hidden by this element
    std::vector<engine::Ref<UIElement>> subUIElements;  // editor; initialised, shown, hidden with it
    bool isInitialized = false;
    bool isActive = false;
    engine::Ref<Managers::LevelManager> _levelManager;
    engine::Ref<UIManager> _uiManager;
    engine::Ref<Managers::GameController>
        GameController;  // Request()ed by Initialize; subclasses subscribe through it

private:
    struct Subscription {
        engine::Ref<Managers::GameController> game;
        engine::Notification<>* notification = nullptr;
        engine::ListenerId id = 0;
    };
    std::vector<Subscription> _subscriptions;
};

}  // namespace TamberTemplate::UI
