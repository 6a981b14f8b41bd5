#pragma once
// JoystickController: a floating on-screen joystick. Its base image (center) appears where a
// finger touches down, the knob follows the finger within a circle around it, and the knob's
// offset from the centre is the joystick vector the movement controllers read.
//
// Units: center and knob are UI rectangles under a screen-overlay canvas, so their positions are
// screen pixels. The joystick vector, the range and the centre's width are in the canvas's units
// (screen pixels divided by the canvas's scale factor; the same as pixels on a canvas without a
// scaler), so a knob pushed to its edge means the same on every screen size.
//
// Before its first frame it listens to the touch layer's finger-down, finger-update and
// finger-up events and hides the centre and the knob. The finger that touches down while no
// other finger holds the joystick drives it until it lifts; other fingers are ignored meanwhile.
//   down    centre and knob under the finger, both shown, OnJoystickStart
//   update  knob = centre + (finger - centre) shortened to maximumRange x the centre's width;
//           joystickVector = knob - centre; OnJoystickUpdate(joystickVector) (every frame the
//           finger is on the screen, also when it is held still)
//   up      both hidden, OnJoystickEnd, joystickVector = 0 (OnJoystickUpdate is not raised with it)
//   closed  the touch gate closed under the finger (a run ended while it was held): as up, so
//           the next touch takes the joystick afresh
// The joystick works whether or not a run is in progress; the movement controllers decide.
#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/events/Notification.h"
#include "template/managers/Singleton.h"

namespace engine {
class Finger;
template <class T>
class TypeBuilder;
namespace ui {
class RectTransform;
}
}  // namespace engine

namespace TamberTemplate::Controllers {

class JoystickController : public Managers::Singleton<JoystickController> {
public:
    float maximumRange = 1.0f;  // editor; largest knob distance from the centre, x the centre's width
    engine::Ref<engine::ui::RectTransform> center;  // editor; the base image
    engine::Ref<engine::ui::RectTransform> knob;    // editor; the knob
    glm::vec2 joystickVector{0.0f};                 // knob minus centre, canvas units

    engine::Notification<glm::vec2> OnJoystickUpdate;  // joystickVector, on every finger update
    engine::Notification<> OnJoystickStart;            // a finger took the joystick
    engine::Notification<> OnJoystickEnd;              // that finger lifted

    // Length of joystickVector, canvas units.
    float Magnitude() const;
    // joystickVector normalised, as (x, y, 0); zero while the vector is zero.
    glm::vec3 Direction() const;
    // True while a finger holds the joystick.
    bool IsHeld() const { return _finger != nullptr; }
    // Shows or hides the centre and the knob together.
    void ShowJoystick(bool show);

    static void Describe(engine::TypeBuilder<JoystickController>& t);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void HandleFingerDown(engine::Finger* finger);
    void HandleFingerUpdate(engine::Finger* finger);
    void HandleFingerUp(engine::Finger* finger);
    void HandleTouchClosed();
    // Screen pixels per canvas unit of the centre's canvas (1 without a scaler or canvas).
    float PixelsPerUnit() const;

    engine::Finger* _finger = nullptr;  // the finger holding the joystick (valid for the run)
    bool _listening = false;
};

}  // namespace TamberTemplate::Controllers
