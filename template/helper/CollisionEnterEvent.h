#pragma once
// CollisionEnterEvent: a bindable event with the scene object a contact began with.
#include "engine/core/GameObject.h"
#include "engine/events/BindableEvent.h"

namespace TamberTemplate::Helper {

class CollisionEnterEvent : public engine::BindableEvent<engine::GameObject*> {};

}  // namespace TamberTemplate::Helper
