#pragma once
// FlagEvent: a bindable event with one bool, for listeners bound in data or added in code.
#include "engine/events/BindableEvent.h"

namespace TamberTemplate::Helper {

class FlagEvent : public engine::BindableEvent<bool> {};

}  // namespace TamberTemplate::Helper
