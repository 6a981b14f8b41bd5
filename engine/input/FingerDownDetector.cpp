/*
 * Relays the input system's finger-down notification to OnFinger: enabling adds the listener,
 * disabling removes the same object and method pair, and presses over the UI can be skipped.
 */
#include "engine/input/FingerDownDetector.h"

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"

namespace engine {

void FingerDownDetector::OnEnable() {
    Engine().GetSystem<InputSystem>().onFingerDown.Add(this, &FingerDownDetector::HandleFingerDown);
}

void FingerDownDetector::OnDisable() {
    Engine().GetSystem<InputSystem>().onFingerDown.Remove(this, &FingerDownDetector::HandleFingerDown);
}

void FingerDownDetector::HandleFingerDown(Finger* finger) {
    if (ignoreStartedOverGui && finger->StartedOverGui()) return;
    OnFinger.Invoke(finger);
}

}  // namespace engine
