#include "engine/prefs/SqliteDatabase.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>

#include <filesystem>
#include <map>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "engine/core/FileBytes.h"
#include "engine/core/FileWrite.h"
#include "engine/core/Log.h"
#include "engine/prefs/SavedDataWrites.h"
#include "engine/prefs/SavedDataResets.h"
#include "engine/prefs/SqliteRecovery.h"
#include "engine/prefs/SqliteSnapshot.h"

namespace engine {

namespace {

// Time another connection to the same file may hold its write lock before a write gives up.
constexpr int BUSY_TIMEOUT_MS = 5000;

// Runs a statement that returns one text row (a PRAGMA) and gives that text; empty on failure.
bool QueryText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) return false;
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        out = text ? reinterpret_cast<const char*>(text) : "";
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_ROW || rc == SQLITE_DONE;
}

// Reads every row of every table of `db` (a quick check does not look inside rows: a damaged
// record is only found when read); the first error's message, or empty when all read.
std::string FirstUnreadableRow(sqlite3* db) {
    std::vector<std::string> tables;
    sqlite3_stmt* list = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_schema WHERE type = 'table'", -1, &list, nullptr) != SQLITE_OK)
        return sqlite3_errmsg(db);
    while (sqlite3_step(list) == SQLITE_ROW) tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(list, 0)));
    sqlite3_finalize(list);
    for (const std::string& table : tables) {
        std::string quoted = "\"";
        for (char c : table) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
        quoted += "\"";
        sqlite3_stmt* rows = nullptr;
        if (sqlite3_prepare_v2(db, ("SELECT * FROM " + quoted).c_str(), -1, &rows, nullptr) != SQLITE_OK)
            return sqlite3_errmsg(db);
        int rc;
        while ((rc = sqlite3_step(rows)) == SQLITE_ROW) {
        }
        sqlite3_finalize(rows);
        if (rc != SQLITE_DONE) return fmt::format("a row of table {} cannot be read: {}", table, sqlite3_errstr(rc));
    }
    return {};
}

// Folders whose problem has been reported, with the number of open databases in each: the
// preferences and the analytics outbox of one run share a data folder, and a folder that is a
// file or read-only is one message, not one per database. Main thread only, like every
// connection.
std::map<std::string, int>& ReportedFolders() {
    static std::map<std::string, int> folders;
    return folders;
}

// A file path as a URI for sqlite3_open_v2 with SQLITE_OPEN_URI.
std::string FileUri(const std::string& path, const char* query) {
    std::string uri = "file:";
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#')
            uri += fmt::format("%{:02x}", static_cast<unsigned char>(c));
        else
            uri += c;
    }
    return uri + query;
}

uintmax_t SizeOf(const std::string& path) {
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(path, ec);
    return ec ? 0 : size;
}

}  // namespace

SqliteDatabase::SqliteDatabase(const std::string& folder, const std::string& fileName,
                               std::string_view schemaSql, std::string_view purpose,
                               SaveDurability durability)
    : _path((std::filesystem::path(folder) / fileName).string()), _purpose(purpose), _durability(durability) {
    _persistent = OpenFile(schemaSql);
    if (!_persistent) OpenMemory(schemaSql);
}

SqliteDatabase::SqliteDatabase(std::string_view schemaSql, std::string_view purpose) : _purpose(purpose) {
    OpenMemory(schemaSql);
}

SqliteDatabase::~SqliteDatabase() {
    Close();
    if (!_reportedFolder.empty()) {
        auto it = ReportedFolders().find(_reportedFolder);
        if (it != ReportedFolders().end() && --it->second <= 0) ReportedFolders().erase(it);
    }
}

std::unique_ptr<SqliteDatabase> SqliteDatabase::OpenCopyInFolder(const std::string& dataFolder,
                                                                const std::string& fileName,
                                                                std::string_view purpose, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::exists(dataFolder, ec)) {
        error = fmt::format("there is no data folder {}", dataFolder);
        return nullptr;
    }
    if (!std::filesystem::is_directory(dataFolder, ec)) {
        error = fmt::format("the data folder {} is a file, not a folder", dataFolder);
        return nullptr;
    }
    return OpenCopy((std::filesystem::path(dataFolder) / fileName).string(), purpose, error);
}

std::unique_ptr<SqliteDatabase> SqliteDatabase::OpenCopy(const std::string& file, std::string_view purpose,
                                                         std::string& error) {
    if (!IsRegularFile(file)) {
        error = std::filesystem::exists(file) ? fmt::format("{} is not a regular file", file)
                                              : fmt::format("there is no {} file {}", purpose, file);
        return nullptr;
    }
    std::unique_ptr<SqliteDatabase> db(new SqliteDatabase());
    db->_path = file;
    db->_purpose = purpose;
    db->_snapshot = std::make_unique<SqliteSnapshot>(file);
    db->_db = db->_snapshot->Handle();
    if (!db->_db) {
        error = fmt::format("cannot read the {} file {}: {}", purpose, file, db->_snapshot->Error());
        return nullptr;
    }
    std::string check;
    if (!QueryText(db->_db, "PRAGMA quick_check(1)", check)) {
        error = fmt::format("cannot read the {} file {}: {}", purpose, file, sqlite3_errmsg(db->_db));
        return nullptr;
    }
    db->_damaged = check != "ok";
    return db;
}

void SqliteDatabase::Close() {
    if (_snapshot) {
        _snapshot.reset();  // closes the copy's connection and removes the copy
        _db = nullptr;
    }
    if (_db) {
        // sqlite3_close_v2 defers the close until statements still alive are finalised, so the
        // owners may destroy their statements after us without a leak.
        sqlite3_close_v2(_db);
        _db = nullptr;
    }
}

std::string SqliteDatabase::FolderProblem(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(folder, ec);
    if (fs::exists(status) && !fs::is_directory(status)) return "is a file, not a folder";
    fs::create_directories(folder, ec);
    if (ec) return fmt::format("cannot be created ({})", ec.message());
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return "is read-only";
    return {};
}

bool SqliteDatabase::OpenFile(std::string_view schemaSql) {
    const std::filesystem::path file(_path);
    const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
    if (const std::string problem = FolderProblem(folder); !problem.empty()) {
        // One message for the folder, however many databases of the run live in it.
        _reportedFolder = std::filesystem::absolute(folder).lexically_normal().string();
        if (ReportedFolders()[_reportedFolder]++ == 0)
            Log::Warning(fmt::format(
                "Cannot save to {}: the data folder {} {}. The game's saved data (preferences, analytics "
                "reports) is kept in memory for this run and nothing new is saved; what was saved before is "
                "still read. Make it a writable folder and restart.",
                _path, folder.string(), problem));
        return false;
    }
    std::string linked;
    for (const char* ending : {"", "-wal", "-shm", "-journal"})
        if (std::error_code ec; linked.empty() && std::filesystem::is_symlink(_path + ending, ec)) linked = _path + ending;
    if (!linked.empty()) {
        // Saved data lives in a file of the data folder itself: a link placed there (to a file
        // anywhere) is neither written through, read nor replaced.
        _linked = true;
        std::error_code ec;
        Log::Warning(fmt::format(
            "The {} file {} is a link (to {}), not a file of the data folder: it is not followed. The {} are "
            "kept in memory for this run and will not be saved; put the file itself there and restart.",
            _purpose, linked, std::filesystem::read_symlink(linked, ec).string(), _purpose));
        return false;
    }
    if (IsRegularFile(_path) && SizeOf(_path) == 0)
        Log::Warning(fmt::format(
            "The {} file {} is empty: whatever it held is gone (a full disk, or a copy cut short); starting "
            "with none.",
            _purpose, _path));

    std::string reason;
    bool damaged = false;
    if (sqlite3_open_v2(_path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        reason = _db ? sqlite3_errmsg(_db) : "out of memory";
    } else {
        sqlite3_extended_result_codes(_db, 1);
        sqlite3_busy_timeout(_db, BUSY_TIMEOUT_MS);
        // Every commit is noted, for platforms that sync the file system after the frame.
        sqlite3_commit_hook(
            _db,
            [](void*) {
                NoteSavedDataWritten();
                return 0;
            },
            nullptr);
        // A scratch folder's database never waits for the disk (both set before anything is written).
        const bool scratch = _durability == SaveDurability::Scratch;
        const char* journalMode = scratch ? "PRAGMA journal_mode=MEMORY" : "PRAGMA journal_mode=WAL";
        const char* synchronous = scratch ? "PRAGMA synchronous=OFF" : "PRAGMA synchronous=FULL";
        std::string mode, check;
        if (sqlite3_db_readonly(_db, "main") == 1) {
            reason = "the file is read-only";
        } else if (!QueryText(_db, "PRAGMA quick_check(1)", check)) {
            reason = sqlite3_errmsg(_db);  // "file is not a database", "database disk image is malformed"
            const int code = sqlite3_extended_errcode(_db) & 0xff;
            damaged = code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
        } else if (check != "ok") {
            reason = check;  // SQLite's report, one line per fault: kept on one line of the log
            for (size_t at; (at = reason.find('\n')) != std::string::npos;) reason.replace(at, 1, "; ");
            damaged = true;
        } else if (std::string row = FirstUnreadableRow(_db); !row.empty()) {
            reason = row;
            damaged = true;
        } else if (scratch && sqlite3_exec(_db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr) !=
                                  SQLITE_OK) {
            // The run's own folder: one lock for the whole run instead of one per transaction.
            reason = sqlite3_errmsg(_db);
        } else if (!QueryText(_db, journalMode, mode)) {
            reason = sqlite3_errmsg(_db);
        } else if (sqlite3_exec(_db, synchronous, nullptr, nullptr, nullptr) != SQLITE_OK) {
            reason = sqlite3_errmsg(_db);
        } else if (sqlite3_exec(_db, std::string(schemaSql).c_str(), nullptr, nullptr, nullptr) !=
                   SQLITE_OK) {
            reason = sqlite3_errmsg(_db);
        } else {
            if (!scratch && mode != "wal") {
                // Still durable: synchronous=FULL fsyncs the rollback journal as well.
                Log::Warning(fmt::format(
                    "The {} file {} cannot use WAL mode (journal mode is '{}'); writes stay durable "
                    "but are slower. Keep the data folder on a local file system.",
                    _purpose, _path, mode));
            }
            return true;
        }
    }
    // No room to set the file up (a full disk): nothing of this run will be saved, which is a
    // failed write, said in the words of the disk.
    const int systemError = _db ? sqlite3_system_errno(_db) : 0;
    const bool noRoom = _db && ((sqlite3_extended_errcode(_db) & 0xff) == SQLITE_FULL || systemError == ENOSPC ||
                                systemError == EDQUOT || systemError == EFBIG);
    if (noRoom) {
        reason += fmt::format(" ({})", WriteErrorText(systemError ? systemError : ENOSPC));
        NoteWriteFailed();
    }
    Close();
    if (damaged && !_recovering) {
        // Keep the damaged file aside and go on with every row it still lets us read.
        _recovering = true;
        const SqliteRecovery::Result recovery = SqliteRecovery::Recover(_path, schemaSql);
        if (recovery.ok) {
            Log::Error(fmt::format(
                "The {} file {} was damaged ({}). It is kept as {}; the {} entries that could still be read "
                "were saved into a new {}, and the game goes on with it. Some progress may have been reset.",
                _purpose, _path, reason, recovery.asidePath, recovery.rowsKept, _path));
            _recoveredAside = recovery.asidePath;
            NoteSavedDataReset(_purpose, recovery.asidePath);
            if (OpenFile(schemaSql)) return true;
            damaged = false;  // the new file cannot be opened either: said by the call above
        } else {
            reason += "; it could not be recovered: " + recovery.error;
        }
    }
    _damaged = damaged;
    if (damaged)
        Log::Error(fmt::format(
            "The {} file {} is damaged ({}). It is left exactly as it is, for recovery; the {} are kept in "
            "memory for this run, with what can still be read, and will not be saved. Move the file away to "
            "start afresh.",
            _purpose, _path, reason, _purpose));
    else if (noRoom)
        Log::Warning(fmt::format(
            "Cannot open the {} file {}: {}. The {} are kept in memory for this run and will not be saved; "
            "free some space on the disk and restart.",
            _purpose, _path, reason, _purpose));
    else
        Log::Warning(fmt::format(
            "Cannot open the {} file {}: {}. The {} are kept in memory for this run and will not be saved; "
            "make the folder writable (and the file a valid SQLite database, or move it away) and restart.",
            _purpose, _path, reason, _purpose));
    return false;
}

void SqliteDatabase::OpenMemory(std::string_view schemaSql) {
    if (sqlite3_open_v2(":memory:", &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        // Only out-of-memory gets here; every later call then fails and logs.
        Log::Error(fmt::format("Cannot open an in-memory database for the {}.", _purpose));
        return;
    }
    sqlite3_extended_result_codes(_db, 1);
    if (!_path.empty() && !_linked && IsRegularFile(_path) && SizeOf(_path) > 0) Seed();
    if (sqlite3_exec(_db, std::string(schemaSql).c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        // The seeded copy may hold a damaged schema: start empty instead.
        Close();
        sqlite3_open_v2(":memory:", &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        sqlite3_exec(_db, std::string(schemaSql).c_str(), nullptr, nullptr, nullptr);
    }
}

void SqliteDatabase::Seed() {
    // Seed the memory copy with what the file still lets us read, so the player keeps seeing
    // saved values for this run. The file is read through a private copy (with its log, which
    // after a killed run holds the latest writes); it is left exactly as it is.
    SqliteSnapshot snapshot(_path);
    sqlite3* source = snapshot.Handle();
    sqlite3* inPlace = nullptr;
    if (!source) {
        // No room for a copy: read the file where it is, without its log (exact when there is none).
        if (SizeOf(_path + "-wal") > 0)
            Log::Warning(fmt::format("The {} file {} can only be read without its latest changes ({})",
                                     _purpose, _path, snapshot.Error()));
        if (sqlite3_open_v2(FileUri(_path, "?immutable=1").c_str(), &inPlace,
                            SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK)
            source = inPlace;
    }
    if (source) {
        if (sqlite3_backup* backup = sqlite3_backup_init(_db, "main", source, "main")) {
            sqlite3_backup_step(backup, -1);
            sqlite3_backup_finish(backup);
        }
    }
    sqlite3_close_v2(inPlace);
}

bool SqliteDatabase::Exec(std::string_view sql, std::string_view what) {
    if (_db && sqlite3_exec(_db, std::string(sql).c_str(), nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    LogError(what);
    return false;
}

bool SqliteDatabase::Begin(std::string_view what) {
    return Exec("BEGIN IMMEDIATE", what);
}

bool SqliteDatabase::Commit(std::string_view what) {
    if (Exec("COMMIT", what)) return true;
    NoteWriteFailed();
    Rollback();
    return false;
}

void SqliteDatabase::Rollback() {
    if (_db && !sqlite3_get_autocommit(_db)) sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

void SqliteDatabase::LogError(std::string_view what, std::string_view subject) const {
    const std::string quoted = subject.empty() ? std::string() : fmt::format(" '{}'", subject);
    // SQLite says "disk I/O error" for a write the disk had no room for: the system's error says what.
    const int systemError = _db ? sqlite3_system_errno(_db) : 0;
    const std::string cause = systemError ? fmt::format(" ({})", WriteErrorText(systemError)) : std::string();
    Log::Error(fmt::format("{}{} failed in {}: {}{}", what, quoted,
                           _persistent || _snapshot ? _path : std::string("memory"),
                           _db ? sqlite3_errmsg(_db) : "no database", cause));
}

}  // namespace engine
