#pragma once
// SaveDurability: how the stores of a data folder (preferences, analytics outbox, social SDK log)
// write their files.
//
// - Durable: every committed write is on the disk before the call returns (SQLite's WAL with
//   synchronous=FULL). The saved data survives the process being killed and the machine losing
//   power. Every folder a player or a caller names, and the user's data folder, is opened so.
// - Scratch: for a folder the run made for itself and removes when it ends (the automatic player
//   on a fresh folder). Writes go to the file as always, so whatever is read back later in the run
//   sees them, but nothing waits for the disk (synchronous=OFF, the rollback journal in memory): a
//   crash can leave the file damaged, which does not matter for a folder that is thrown away.
//   Each file is locked by its one connection for the whole run: open it once per run (a second
//   connection to it waits for the busy timeout and then runs in memory).
namespace engine {

enum class SaveDurability { Durable, Scratch };

}  // namespace engine
