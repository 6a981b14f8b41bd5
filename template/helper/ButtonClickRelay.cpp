/*
 * Forwards the shared button-click event to this component's own bindable event, subscribing in
 * OnEnable and unsubscribing in OnDisable.
 */
#include "template/helper/ButtonClickRelay.h"

#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Button.h"

namespace TamberTemplate::Helper {

void ButtonClickRelay::OnEnable() {
    engine::ui::Button::AnyClicked().Add(this, &ButtonClickRelay::OnAnyClicked);
}

void ButtonClickRelay::OnDisable() {
    // Must name the same object and method as the Add in OnEnable, so that this very subscription
    // is removed.
    engine::ui::Button::AnyClicked().Remove(this, &ButtonClickRelay::OnAnyClicked);
}

void ButtonClickRelay::OnAnyClicked(engine::ui::Button*) {
    clicked.Invoke();
}

void ButtonClickRelay::Describe(engine::TypeBuilder<ButtonClickRelay>& t) {
    t.Field("clicked", &ButtonClickRelay::clicked);
}

NESTWORK_REGISTER(r.Component<ButtonClickRelay>());

}  // namespace TamberTemplate::Helper
