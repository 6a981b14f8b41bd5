#include "engine/prefs/SavedDataWrites.h"

namespace engine {

namespace {
bool written = false;  // process-wide on purpose: one file system serves every Engine of the process
}

void NoteSavedDataWritten() {
    written = true;
}

bool TakeSavedDataWritten() {
    const bool was = written;
    written = false;
    return was;
}

}  // namespace engine
