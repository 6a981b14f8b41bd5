/*
 * Works out a button's state on demand from its own flag, its enabled state and the canvas groups
 * above it, then derives the tint and the right to click from that state. Enabling registers the
 * button with the UI system and sets its tint at once; disabling unregisters it and drops the
 * press and the fade.
 */
#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {

void Button::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Button::OnEnable() {
    Engine().GetSystem<UISystem>().RegisterButton(*this);
    // Instant, so a button enabled while disabled by a group shows that colour from the start
    // instead of fading to it.
    UpdateTint(0.0f, true);
}

void Button::OnDisable() {
    // A press held at this moment is dropped, so the button does not come back pressed.
    _pressCount = 0;
    Engine().GetSystem<UISystem>().UnregisterButton(*this);
    if (Graphic* g = targetGraphic.Get(); g && transition == Transition::ColorTint)
        g->SetTint(Color::White());
    _tintStarted = false;
}

bool Button::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && CanvasGroup::InteractableAt(*gameObject());
}

Button::State Button::CurrentState() const {
    // Tested before the press: a held button that stops being interactable shows as disabled.
    if (!IsInteractable()) return State::Disabled;
    return IsPressed() ? State::Pressed : State::Normal;
}

namespace {
struct ClickNotification {
    Notification<Button*> anyClicked;
};
}  // namespace

Notification<Button*>& Button::AnyClicked() {
    return engine::Engine::Current().Storage<ClickNotification>().anyClicked;
}

bool Button::Click() {
    if (!IsInteractable()) return false;
    AnyClicked().Raise(this);
    onClick.Invoke();
    return true;
}

Color Button::StateColor() const {
    Color c = colors.normalColor;
    switch (CurrentState()) {
        case State::Pressed:
            c = colors.pressedColor;
            break;
        case State::Disabled:
            c = colors.disabledColor;
            break;
        case State::Normal:
            break;
    }
    // With a multiplier of 1.5, a pressed red of 0.784 becomes 1.176 and is clamped to 1.
    const float m = colors.colorMultiplier;
    return {std::clamp(c.r * m, 0.0f, 1.0f), std::clamp(c.g * m, 0.0f, 1.0f), std::clamp(c.b * m, 0.0f, 1.0f),
            std::clamp(c.a * m, 0.0f, 1.0f)};
}

void Button::UpdateTint(float realDeltaTime, bool instant) {
    Graphic* g = targetGraphic.Get();
    if (!g || transition != Transition::ColorTint) return;
    const Color target = StateColor();
    // Jumps to the target on the first update too, and for a fade of 0 or less, which keeps the
    // division at the end away from zero.
    if (!_tintStarted || instant || colors.fadeDuration <= 0.0f) {
        _fadeFrom = _fadeTo = target;
        _fadeElapsed = colors.fadeDuration;
        _tintStarted = true;
        g->SetTint(target);
        return;
    }
    // A changed state restarts the fade from the tint now shown, so there is no jump: released
    // halfway from 1.0 to 0.784, it goes from 0.892 back to 1.0 over a full fadeDuration.
    if (!(target == _fadeTo)) {
        _fadeFrom = g->Tint();
        _fadeTo = target;
        _fadeElapsed = 0.0f;
    }
    _fadeElapsed = std::min(colors.fadeDuration, _fadeElapsed + realDeltaTime);
    g->SetTint(Color::Lerp(_fadeFrom, _fadeTo, _fadeElapsed / colors.fadeDuration));
}

void ColorBlock::Describe(TypeBuilder<ColorBlock>& t) {
    t.Field("normalColor", &ColorBlock::normalColor);
    t.Field("pressedColor", &ColorBlock::pressedColor);
    t.Field("disabledColor", &ColorBlock::disabledColor);
    t.Field("colorMultiplier", &ColorBlock::colorMultiplier);
    t.Field("fadeDuration", &ColorBlock::fadeDuration);
}

void Button::Describe(TypeBuilder<Button>& t) {
    t.Field("interactable", &Button::interactable);
    t.Field("transition", &Button::transition);
    t.Field("colors", &Button::colors);
    t.Field("targetGraphic", &Button::targetGraphic);
    t.Field("onClick", &Button::onClick);
    t.Method("Click", &Button::Click);
}

}  // namespace engine::ui
