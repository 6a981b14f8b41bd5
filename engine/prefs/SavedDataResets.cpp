/*
 * Keeps resets in one unlocked, function-local list that noting appends to and taking empties.
 */
#include "engine/prefs/SavedDataResets.h"

namespace engine {

namespace {

std::vector<SavedDataReset>& Pending() {
    static std::vector<SavedDataReset> pending;
    return pending;
}

}  // namespace

void NoteSavedDataReset(std::string_view purpose, std::string_view asidePath) {
    Pending().push_back(SavedDataReset{std::string(purpose), std::string(asidePath)});
}

std::vector<SavedDataReset> TakeSavedDataResets() {
    std::vector<SavedDataReset> taken;
    // Swapping in the empty vector clears the list without copying strings.
    taken.swap(Pending());
    return taken;
}

}  // namespace engine
