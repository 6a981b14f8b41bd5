/*
 * Returns the text NESTWORK_VERSION stands for when this source is compiled.
 */
#include "engine/core/BuildVersion.h"

namespace engine {

const char* BuildVersion() {
    return NESTWORK_VERSION;
}

}  // namespace engine
