/*
 * Registers AudioSource as a component with the type registry under its own name.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioSource.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

void RegisterAudioTypes(TypeRegistry& r) {
    r.Component<AudioSource>("AudioSource", "engine");
}

}  // namespace engine
