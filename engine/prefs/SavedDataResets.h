#pragma once
// A process-wide list of saved data that was reset: a database file found damaged and recovered
// (SqliteRecovery) may have lost some of its rows. The databases note each one; the game takes
// the list once and tells the player ("Some progress may have been reset"). Main thread only.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct SavedDataReset {
    std::string purpose;    // "preferences", "analytics reports"
    std::string asidePath;  // where the damaged file was kept
};

// Called by a database that recovered its file.
void NoteSavedDataReset(std::string_view purpose, std::string_view asidePath);
// The resets noted since the last call (oldest first), each handed out once.
std::vector<SavedDataReset> TakeSavedDataResets();

}  // namespace engine
