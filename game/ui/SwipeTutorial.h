#pragma once
// The swipe tutorial lives in game/ui/tutorial/; this name is the one the UI manager, the level
// root and the cradles include.
#include "game/ui/tutorial/SwipeTutorial.h"
