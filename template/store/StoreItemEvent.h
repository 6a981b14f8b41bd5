#pragma once
// StoreItemEvent: a bindable event with the type and the item that has become active.
#include "engine/events/BindableEvent.h"
#include "template/store/StoreItemType.h"

class StoreItem;

class StoreItemEvent : public engine::BindableEvent<StoreItemType, StoreItem*> {};
