/*
 * Forwards game code's static calls to the InputSystem of the current engine; no input state is
 * kept here.
 */
#include "engine/input/Input.h"

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"

namespace engine {
namespace {
// Looked up on every call rather than cached, so after the current engine changes, the next query
// already reads the new one's state.
InputSystem& Sys() {
    return Engine::Current().GetSystem<InputSystem>();
}
}  // namespace

int Input::TouchCount() {
    return Sys().TouchCount();
}
Touch Input::GetTouch(int index) {
    return Sys().GetTouch(index);
}
glm::vec3 Input::MousePosition() {
    return glm::vec3(Sys().MousePosition(), 0.0f);
}
bool Input::GetMouseButton(int button) {
    return Sys().GetMouseButton(button);
}
bool Input::GetMouseButtonDown(int button) {
    return Sys().GetMouseButtonDown(button);
}
bool Input::GetMouseButtonUp(int button) {
    return Sys().GetMouseButtonUp(button);
}
bool Input::GetKey(KeyCode key) {
    return Sys().GetKey(key);
}
bool Input::GetKeyDown(KeyCode key) {
    return Sys().GetKeyDown(key);
}
bool Input::GetKeyUp(KeyCode key) {
    return Sys().GetKeyUp(key);
}
float Input::GetAxis(const std::string& name) {
    return Sys().GetAxis(name);
}

}  // namespace engine
