#pragma once
// CollisionExitEvent: a bindable event with the scene object a contact ended with.
#include "engine/core/GameObject.h"
#include "engine/events/BindableEvent.h"

namespace TamberTemplate::Helper {

class CollisionExitEvent : public engine::BindableEvent<engine::GameObject*> {};

}  // namespace TamberTemplate::Helper
