/*
 * Each call here walks a tree: an element handles its own UI objects and passes the same call on
 * to its child elements. Initialize has to come before SetActive, and isInitialized guards both.
 * Listeners added through Listen are recorded with their controller, so that OnDestroy can take
 * them off again.
 */
#include "template/ui/UIElement.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/RectTransform.h"
#include "template/managers/LevelManager.h"
#include "template/ui/UIManager.h"

namespace TamberTemplate::UI {

void UIElement::Describe(engine::TypeBuilder<UIElement>& t) {
    t.Field("uiObjects", &UIElement::uiObjects, engine::FieldFlags::Private);
    t.Field("subUIElements", &UIElement::subUIElements, engine::FieldFlags::Private);
    t.Field("initOnStart", &UIElement::initOnStart);
    t.Field("activateOnStart", &UIElement::activateOnStart);
    t.Field("activateWithParent", &UIElement::activateWithParent);
    t.Method("Initialize", &UIElement::Initialize);
    t.Method("Activate", &UIElement::Activate);
    t.Method("Deactivate", &UIElement::Deactivate);
    t.Method("SetActive", &UIElement::SetActive);
    t.Method("PrepareForBuild", &UIElement::PrepareForBuild);
}

// The order matters: SetActive refuses an element that is not initialised, so activateOnStart
// needs initOnStart or an earlier Initialize by a parent or the manager.
void UIElement::Start() {
    if (initOnStart) Initialize();
    if (activateOnStart) SetActive(true);
}

void UIElement::OnDestroy() {
    RemoveListeners();
}

void UIElement::Initialize() {
    if (isInitialized) {
        engine::Log::Error(
            gameObject()->Name() +
            " is already initialized. It is being tried to be initialized more than once which may "
            "cause unpredictable issue.");
        return;
    }
    // The flag is set before the children are visited, so an element that is reached again through
    // its own children stops at the check above instead of recursing without end.
    isInitialized = true;
    _uiManager = UIManager::Request();
    GameController = Managers::GameController::Request();
    _levelManager = Managers::LevelManager::Request();
    gameObject()->SetActive(true);
    // Each child switches its own object on while initialising. Hiding the UI objects afterwards
    // means that a child whose object is also listed in uiObjects ends up hidden.
    for (const engine::Ref<UIElement>& child : subUIElements)
        if (UIElement* element = child.Get()) element->Initialize();
    for (const engine::Ref<engine::ui::RectTransform>& object : uiObjects)
        if (engine::ui::RectTransform* rect = object.Get()) rect->gameObject()->SetActive(false);
}

void UIElement::Activate() {
    SetActive(true);
}

void UIElement::Deactivate() {
    SetActive(false);
}

void UIElement::SetActive(bool activate) {
    if (!isInitialized) {
        // The object's printed form: its name and its kind.
        engine::Log::Error(
            "UI Element " + gameObject()->Name() +
            " (GameObject) couldn't be activated or deactivated because it is not initialized yet.");
        return;
    }
    for (const engine::Ref<UIElement>& child : subUIElements) {
        UIElement* element = child.Get();
        if (!element) continue;
        // Hiding reaches every child, showing only those that follow their parent. A child with
        // activateWithParent off therefore stays closed when the parent opens, but is closed along
        // with it.
        if (!activate)
            element->SetActive(false);
        else if (element->activateWithParent)
            element->SetActive(true);
    }
    for (const engine::Ref<engine::ui::RectTransform>& object : uiObjects)
        if (engine::ui::RectTransform* rect = object.Get()) rect->gameObject()->SetActive(activate);
    isActive = activate;
}

// Only scene objects are switched here; isInitialized and isActive keep their values, so a later
// Initialize still does its full work.
void UIElement::PrepareForBuild() {
    gameObject()->SetActive(true);
    for (const engine::Ref<engine::ui::RectTransform>& object : uiObjects)
        if (engine::ui::RectTransform* rect = object.Get()) rect->gameObject()->SetActive(false);
    for (const engine::Ref<UIElement>& child : subUIElements)
        if (UIElement* element = child.Get()) element->PrepareForBuild();
}

void UIElement::Listen(Managers::GameController* game, engine::Notification<>& notification,
                       std::function<void()> listener) {
    if (!game) return;
    // The element may be gone before the controller (a destroyed component that never woke has
    // no OnDestroy), so the call checks it is still there.
    const engine::ListenerId id =
        notification.Add([self = engine::Ref<UIElement>(this), fn = std::move(listener)] {
            if (self) fn();
        });
    _subscriptions.push_back(Subscription{game, &notification, id});
}

void UIElement::RemoveListeners() {
    // The notification is a plain pointer to something the controller owns, so it may be used only
    // while the controller reference is still valid.
    for (const Subscription& s : _subscriptions)
        if (s.game) s.notification->Remove(s.id);
    _subscriptions.clear();
}

NESTWORK_REGISTER(r.Component<UIElement>());

}  // namespace TamberTemplate::UI
