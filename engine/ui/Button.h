#pragma once
// Button: a UI control that raises onClick when a finger presses and releases on it.
//
// Touch rule (run by the UI system in the touch-dispatch phase): a finger that goes down on a
// raycast-target graphic presses the nearest Button on that graphic's object or its parents;
// when the finger lifts over a graphic whose nearest Button is the same one, and the button is
// interactable then, onClick is raised. A drag of a scroll control above cancels the press.
// A button that is not interactable still catches the press (buttons beneath do not get it) but
// never clicks.
//
// Colour transition (ColorTint): the target graphic's tint (Graphic::SetTint) follows the state:
// normal, pressed (a finger holds it) or disabled (not interactable, also through a canvas
// group), cross-fading over colors.fadeDuration seconds of real time; the graphic's own colour is
// never changed.
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/events/BindableEvent.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace engine::ui {

class Graphic;

struct ColorBlock {
    Color normalColor = Color::White();
    Color pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
    float colorMultiplier = 1.0f;  // the state colour is multiplied by it (alpha too), then clamped to 0..1
    float fadeDuration = 0.1f;     // seconds, real time; 0 switches at once

    static void Describe(TypeBuilder<ColorBlock>& t);
};

class Button : public Component {
public:
    static void Describe(TypeBuilder<Button>& t);
    enum class Transition { None = 0, ColorTint = 1 };
    enum class State { Normal, Pressed, Disabled };

    std::string TypeName() const override { return "Button"; }

    BindableEvent<> onClick;                        // editor and code listeners
    bool interactable = true;                       // editor
    Transition transition = Transition::ColorTint;  // editor
    ColorBlock colors;                              // editor
    Ref<Graphic> targetGraphic;  // editor; none: the graphic on the own object (taken at creation)

    // interactable, active and enabled, and every canvas group above lets it interact.
    bool IsInteractable() const;
    // True while a finger holds the button.
    bool IsPressed() const { return _pressCount > 0; }
    State CurrentState() const;
    // Raises onClick as a finger would, when the button is interactable; returns whether it did.
    bool Click();
    // Raised with the button just before any button of this run raises onClick (for whatever
    // answers every click alike, such as a tap sound). Valid while the engine lives.
    static Notification<Button*>& AnyClicked();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class UISystem;
    // Moves the target's tint towards the state colour (realDeltaTime seconds of fade).
    void UpdateTint(float realDeltaTime, bool instant);
    Color StateColor() const;

    int _pressCount = 0;
    Color _fadeFrom = Color::White();
    Color _fadeTo = Color::White();
    float _fadeElapsed = 0.0f;
    bool _tintStarted = false;
};

}  // namespace engine::ui
