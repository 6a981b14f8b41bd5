#include "game/GameTypes.h"

#include "engine/reflect/EngineTypes.h"

void RegisterGameTypes() {
    // The template's and the game's classes register themselves (NESTWORK_REGISTER next to each
    // class); the engine runs those registrations after its own.
    engine::RegisterEngineTypes();
}
