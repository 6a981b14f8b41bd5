#pragma once
// LevelRoot: the component at the root of every level template. The level manager keeps the
// loaded level's root (LevelManager::ActiveLevelController); a game derives its own level class
// from it (the house game's Nestwork::LevelController) and reads it back with
// ActiveLevelController<ItsClass>(), so the template never names a game class.
#include "engine/core/Component.h"

namespace TamberTemplate::Managers {

class LevelRoot : public engine::Component {};

}  // namespace TamberTemplate::Managers
