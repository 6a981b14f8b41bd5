#pragma once
// SqliteDatabase: one SQLite connection set up for durable writes, shared by the preferences
// store and the analytics outbox.
//
// A file database runs in WAL mode with synchronous=FULL: a committed write is in the write-ahead
// log and fsynced before the call that made it returns, so it survives the process being killed
// (and the machine losing power) at any later point. A database of a scratch folder
// (SaveDurability::Scratch) keeps its journal in memory and never waits for the disk. When the file cannot be
// opened or set up (a data folder that is a file, read-only or cannot be created; a file that is not a
// database) the connection logs one warning naming the path and the fix and runs on an in-memory database
// instead, seeded with whatever the file still lets us read (through a private copy, with its
// write-ahead log, so the latest committed values are kept), so the game goes on. The file itself
// is never rewritten, removed or added to in that case: nothing saved is lost.
//
// - A problem of the folder is one warning for all the databases of a run in that folder.
// - A file damaged inside (SQLite's quick check fails, or its header is not a database's) is
//   recovered (SqliteRecovery): the damaged file is kept aside under a dated name, every row that
//   can still be read goes into a new file in its place, and the run goes on with that file,
//   persistent as before. One error names both files; NoteSavedDataReset() tells the game, which
//   tells the player. Only when that fails does the run go on in memory with what can be read,
//   the file left as it is.
// - An empty file (0 bytes: a full disk, a copy cut short) is a warning, and starts empty.
//
// Only the main thread uses a connection (like the rest of the engine).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/prefs/SaveDurability.h"

struct sqlite3;

namespace engine {

class SqliteSnapshot;

class SqliteDatabase {
public:
    // Opens (creating when missing) `folder`/`fileName` and runs `schemaSql` on it; `purpose`
    // names the data in messages ("preferences"). Falls back to memory as described above.
    SqliteDatabase(const std::string& folder, const std::string& fileName, std::string_view schemaSql,
                   std::string_view purpose, SaveDurability durability = SaveDurability::Durable);
    // Opens an in-memory database at once (nothing is kept after it closes, nothing is logged).
    SqliteDatabase(std::string_view schemaSql, std::string_view purpose);
    // Opens a private copy of the database file at `file` (with its write-ahead log) for reading,
    // leaving the file and its folder exactly as they are, nothing created beside it; nullptr
    // with a message when the file is missing or cannot be copied or opened. The file is
    // checked with SQLite's quick check; IsDamaged() tells the result.
    static std::unique_ptr<SqliteDatabase> OpenCopy(const std::string& file, std::string_view purpose,
                                                    std::string& error);
    // OpenCopy of `fileName` in the data folder `dataFolder`; nullptr with a message that says
    // so when the folder is missing or is a file.
    static std::unique_ptr<SqliteDatabase> OpenCopyInFolder(const std::string& dataFolder,
                                                            const std::string& fileName,
                                                            std::string_view purpose, std::string& error);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // True when writes go to the file; false when running in memory.
    bool IsPersistent() const { return _persistent; }
    // True when the file was found damaged and could not be recovered (the database runs in memory).
    bool IsDamaged() const { return _damaged; }
    // Where the damaged file was kept when it was recovered on opening; empty otherwise.
    const std::string& RecoveredAside() const { return _recoveredAside; }
    // What is wrong with `folder` as a folder for database files: "is a file, not a folder",
    // "is read-only", "cannot be created (...)"; empty when it is usable (it is created when
    // missing).
    static std::string FolderProblem(const std::filesystem::path& folder);
    // Full path of the database file (also after falling back to memory); empty when the
    // database was opened in memory on purpose.
    const std::string& Path() const { return _path; }
    // The connection; never null after construction.
    sqlite3* Handle() const { return _db; }

    // Runs SQL without parameters. Logs an error naming `what` and returns false on failure.
    bool Exec(std::string_view sql, std::string_view what);
    // Opens a write transaction (BEGIN IMMEDIATE); false (logged) on failure.
    bool Begin(std::string_view what);
    // Commits the open transaction (durably unless the database is a scratch one); on failure
    // logs, rolls back and returns false.
    bool Commit(std::string_view what);
    // Rolls back the open transaction, if any.
    void Rollback();

    // Logs "<what> '<subject>' failed in <path>: <sqlite message>" as an error (no quoted part
    // when `subject` is empty).
    void LogError(std::string_view what, std::string_view subject = {}) const;

private:
    bool OpenFile(std::string_view schemaSql);
    void OpenMemory(std::string_view schemaSql);
    void Seed();
    void Close();

    SqliteDatabase() = default;

    sqlite3* _db = nullptr;
    std::unique_ptr<SqliteSnapshot> _snapshot;  // the copy OpenCopy reads, which owns _db
    std::string _path;
    std::string _purpose;
    SaveDurability _durability = SaveDurability::Durable;
    bool _persistent = false;
    bool _damaged = false;
    bool _recovering = false;     // a recovery was tried: never twice on one opening
    bool _linked = false;         // the file is a link: not followed, not read
    std::string _recoveredAside;
    std::string _reportedFolder;  // the folder whose problem this database counted in
};

}  // namespace engine
