/*
 * Forwards the static touch API to the InputSystem and registers enabled components with it. The
 * static calls have no component to ask, so they go through Engine::Current(), while OnEnable and
 * OnDisable use the component's own engine and must stay paired.
 */
#include "engine/input/TouchInput.h"

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"

namespace engine {
namespace {
InputSystem& Sys() {
    return Engine::Current().GetSystem<InputSystem>();
}
}  // namespace

Notification<Finger*>& TouchInput::OnFingerDown() {
    return Sys().onFingerDown;
}
Notification<Finger*>& TouchInput::OnFingerUpdate() {
    return Sys().onFingerUpdate;
}
Notification<Finger*>& TouchInput::OnFingerUp() {
    return Sys().onFingerUp;
}
Notification<>& TouchInput::OnTouchClosed() {
    return Sys().onTouchClosed;
}
std::vector<Finger*> TouchInput::GetFingers() {
    return Sys().ActiveFingers();
}
bool TouchInput::IsGateOpen() {
    return Sys().IsTouchEnabled();
}

void TouchInput::OnEnable() {
    Engine().GetSystem<InputSystem>().RegisterTouchInput();
}
void TouchInput::OnDisable() {
    Engine().GetSystem<InputSystem>().UnregisterTouchInput();
}

}  // namespace engine
