/*
 * Turns the touch of one finger into a vector and moves two UI images to show it. Touch events
 * arrive through the listeners added in Start: the down handler claims the finger in _finger, the
 * update handler answers to that finger alone, and the up handler frees it for the next touch.
 * Offsets are measured in screen pixels, divided by PixelsPerUnit for the vector and multiplied
 * back to place the knob.
 */
#include "template/controllers/JoystickController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Finger.h"
#include "engine/input/TouchInput.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace TamberTemplate::Controllers {

float JoystickController::Magnitude() const {
    return glm::length(joystickVector);
}

glm::vec3 JoystickController::Direction() const {
    const float length = Magnitude();
    // Dividing by a zero length would give NaN components.
    if (length <= 0.0f) return glm::vec3(0.0f);
    return glm::vec3(joystickVector / length, 0.0f);
}

void JoystickController::ShowJoystick(bool show) {
    if (engine::ui::RectTransform* c = center.Get()) c->gameObject()->SetActive(show);
    if (engine::ui::RectTransform* k = knob.Get()) k->gameObject()->SetActive(show);
}

void JoystickController::Start() {
    engine::TouchInput::OnFingerDown().Add(this, &JoystickController::HandleFingerDown);
    engine::TouchInput::OnFingerUpdate().Add(this, &JoystickController::HandleFingerUpdate);
    engine::TouchInput::OnFingerUp().Add(this, &JoystickController::HandleFingerUp);
    engine::TouchInput::OnTouchClosed().Add(this, &JoystickController::HandleTouchClosed);
    _listening = true;
    ShowJoystick(false);
}

void JoystickController::OnDestroy() {
    // Nothing has to be removed when the object is destroyed before Start added the listeners.
    if (!_listening) return;
    engine::TouchInput::OnFingerDown().Remove(this, &JoystickController::HandleFingerDown);
    engine::TouchInput::OnFingerUpdate().Remove(this, &JoystickController::HandleFingerUpdate);
    engine::TouchInput::OnFingerUp().Remove(this, &JoystickController::HandleFingerUp);
    engine::TouchInput::OnTouchClosed().Remove(this, &JoystickController::HandleTouchClosed);
    _listening = false;
}

float JoystickController::PixelsPerUnit() const {
    const engine::ui::RectTransform* c = center.Get();
    const engine::ui::Canvas* canvas = c ? c->RootCanvas() : nullptr;
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    // The result is used as a divisor, so a zero or negative scale counts as 1.
    return scale > 0.0f ? scale : 1.0f;
}

void JoystickController::HandleFingerDown(engine::Finger* finger) {
    if (_finger) return;
    _finger = finger;
    const glm::vec3 at(finger->ScreenPosition(), 0.0f);
    if (engine::ui::RectTransform* c = center.Get()) c->transform()->SetPosition(at);
    if (engine::ui::RectTransform* k = knob.Get()) k->transform()->SetPosition(at);
    ShowJoystick(true);
    // Raised last, so listeners find IsHeld() true and the images already placed and shown.
    OnJoystickStart.Raise();
}

void JoystickController::HandleFingerUpdate(engine::Finger* finger) {
    if (finger != _finger) return;
    engine::ui::RectTransform* c = center.Get();
    if (!c) return;
    const float pixels = PixelsPerUnit();
    const glm::vec3 centre = c->transform()->Position();
    glm::vec2 offset = (finger->ScreenPosition() - glm::vec2(centre)) / pixels;
    // Example with maximumRange 1, a centre 100 units wide and a scale of 2: a finger 300 pixels
    // to the right gives an offset of 150 units, which is cut to 100, so the knob sits 200 pixels
    // from the centre. A negative product counts as 0 and pins the knob to the centre.
    const float range = std::max(0.0f, maximumRange * c->Size().x);
    const float length = glm::length(offset);
    if (length > range) offset = length > 0.0f ? offset * (range / length) : glm::vec2(0.0f);
    // The z term cancels the centre's own z, so the knob is placed at z 0.
    const glm::vec3 knobAt = centre + glm::vec3(offset * pixels, 0.0f - centre.z);
    if (engine::ui::RectTransform* k = knob.Get()) k->transform()->SetPosition(knobAt);
    joystickVector = offset;
    OnJoystickUpdate.Raise(joystickVector);
}

void JoystickController::HandleFingerUp(engine::Finger* finger) {
    if (finger != _finger) return;
    // Cleared before the event, so IsHeld() is already false for its listeners; the vector is
    // zeroed after it, so they can still read the last push.
    _finger = nullptr;
    ShowJoystick(false);
    OnJoystickEnd.Raise();
    joystickVector = glm::vec2(0.0f);
}

void JoystickController::HandleTouchClosed() {
    // The finger is still down, but its finger-up will not come through the closed gate.
    if (_finger) HandleFingerUp(_finger);
}

void JoystickController::Describe(engine::TypeBuilder<JoystickController>& t) {
    t.Field("maximumRange", &JoystickController::maximumRange);
    t.Field("center", &JoystickController::center);
    t.Field("knob", &JoystickController::knob);
    t.Field("joystickVector", &JoystickController::joystickVector);
}

NESTWORK_REGISTER(r.Component<JoystickController>());

}  // namespace TamberTemplate::Controllers
