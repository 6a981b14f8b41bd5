#pragma once
// A process-wide note that saved data was committed (preferences, analytics outbox). Every commit
// of a file database raises it; a platform whose file system is not itself durable (the browser
// build: files live in memory and are copied to IndexedDB) takes it after each frame and syncs.
// Desktop builds never take it. Main thread only.
namespace engine {

// Called by the databases on every commit.
void NoteSavedDataWritten();
// True when something was committed since the last call, which clears the note.
bool TakeSavedDataWritten();

}  // namespace engine
