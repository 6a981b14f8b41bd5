#include "engine/input/FingerDownDetector.h"

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"

namespace engine {

void FingerDownDetector::OnEnable() {
    engine().GetSystem<InputSystem>().onFingerDown.Add(this, &FingerDownDetector::HandleFingerDown);
}

void FingerDownDetector::OnDisable() {
    engine().GetSystem<InputSystem>().onFingerDown.Remove(this, &FingerDownDetector::HandleFingerDown);
}

void FingerDownDetector::HandleFingerDown(Finger* finger) {
    if (ignoreStartedOverGui && finger->StartedOverGui()) return;
    OnFinger.Invoke(finger);
}

}  // namespace engine
