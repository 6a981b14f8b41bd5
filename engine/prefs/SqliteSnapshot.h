#pragma once
// SqliteSnapshot: a private copy of a database file and its write-ahead log, opened in a fresh
// temporary folder, for reading a database that cannot (or must not) be opened where it is.
//
// A WAL-mode database cannot be read in place from a read-only folder: SQLite needs to create
// its shared-memory file beside it. Opening it read-only with "immutable" would skip the log,
// which after a killed run holds the latest committed writes. The copy is opened read-write in
// its own folder, so SQLite replays the log into it; the original folder is only read, and
// nothing is created there. The copy goes when the snapshot does.
#include <string>

struct sqlite3;

namespace engine {

class SqliteSnapshot {
public:
    // Copies `file` (and `file`-wal when present) and opens the copy. Check Handle().
    explicit SqliteSnapshot(const std::string& file);
    ~SqliteSnapshot();
    SqliteSnapshot(const SqliteSnapshot&) = delete;
    SqliteSnapshot& operator=(const SqliteSnapshot&) = delete;

    // The open copy; nullptr when it could not be made (Error() says why).
    sqlite3* Handle() const { return _db; }
    const std::string& Error() const { return _error; }

private:
    sqlite3* _db = nullptr;
    std::string _folder;
    std::string _error;
};

}  // namespace engine
