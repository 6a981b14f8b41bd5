#pragma once
// SceneObjectEvent: a bindable event whose listeners receive one scene object (the other party
// of a physics contact, for the trigger and collision relays). It adds no behaviour.
#include "engine/core/GameObject.h"
#include "engine/events/BindableEvent.h"

namespace TamberTemplate::Helper {

class SceneObjectEvent : public engine::BindableEvent<engine::GameObject*> {};

}  // namespace TamberTemplate::Helper
