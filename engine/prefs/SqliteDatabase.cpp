#include "engine/prefs/SqliteDatabase.h"

#include <sqlite3.h>

#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/prefs/SavedDataWrites.h"

namespace engine {

namespace {

// Time another connection to the same file may hold its write lock before a write gives up.
constexpr int kBusyTimeoutMs = 5000;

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

}  // namespace

SqliteDatabase::SqliteDatabase(const std::string& folder, const std::string& fileName,
                               std::string_view schemaSql, std::string_view purpose)
    : path_((std::filesystem::path(folder) / fileName).string()), purpose_(purpose) {
    persistent_ = OpenFile(schemaSql);
    if (!persistent_) OpenMemory(schemaSql);
}

SqliteDatabase::SqliteDatabase(std::string_view schemaSql, std::string_view purpose) : purpose_(purpose) {
    OpenMemory(schemaSql);
}

SqliteDatabase::~SqliteDatabase() {
    Close();
}

void SqliteDatabase::Close() {
    if (db_) {
        // sqlite3_close_v2 defers the close until statements still alive are finalised, so the
        // owners may destroy their statements after us without a leak.
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

bool SqliteDatabase::OpenFile(std::string_view schemaSql) {
    std::string reason;
    const std::filesystem::path file(path_);
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
        reason = fmt::format("cannot create the folder {} ({})", file.parent_path().string(), ec.message());
    } else if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
               SQLITE_OK) {
        reason = db_ ? sqlite3_errmsg(db_) : "out of memory";
    } else {
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        // Every commit is noted, for platforms that sync the file system after the frame.
        sqlite3_commit_hook(
            db_,
            [](void*) {
                NoteSavedDataWritten();
                return 0;
            },
            nullptr);
        std::string mode;
        if (sqlite3_db_readonly(db_, "main") == 1) {
            reason = "the file is read-only";
        } else if (!QueryText(db_, "PRAGMA journal_mode=WAL", mode)) {
            reason = sqlite3_errmsg(db_);
        } else if (sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK) {
            reason = sqlite3_errmsg(db_);
        } else if (sqlite3_exec(db_, std::string(schemaSql).c_str(), nullptr, nullptr, nullptr) !=
                   SQLITE_OK) {
            reason = sqlite3_errmsg(db_);
        } else {
            if (mode != "wal") {
                // Still durable: synchronous=FULL fsyncs the rollback journal as well.
                Log::Warning(fmt::format(
                    "The {} file {} cannot use WAL mode (journal mode is '{}'); writes stay durable "
                    "but are slower. Keep the data folder on a local file system.",
                    purpose_, path_, mode));
            }
            return true;
        }
    }
    Log::Warning(
        fmt::format("Cannot open the {} file {}: {}. The {} are kept in memory for this run and will not be "
                    "saved; make the folder writable (and the file a valid SQLite database, or move it away) "
                    "and restart.",
                    purpose_, path_, reason, purpose_));
    Close();
    return false;
}

void SqliteDatabase::OpenMemory(std::string_view schemaSql) {
    if (sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        // Only out-of-memory gets here; every later call then fails and logs.
        Log::Error(fmt::format("Cannot open an in-memory database for the {}.", purpose_));
        return;
    }
    sqlite3_extended_result_codes(db_, 1);

    // Seed the memory copy with what the file still lets us read, so the player keeps seeing
    // saved values for this run. The file is opened read-only and left exactly as it is.
    std::error_code ec;
    if (!path_.empty() && std::filesystem::is_regular_file(path_, ec)) {
        sqlite3* source = nullptr;
        if (sqlite3_open_v2(path_.c_str(), &source, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            if (sqlite3_backup* backup = sqlite3_backup_init(db_, "main", source, "main")) {
                sqlite3_backup_step(backup, -1);
                sqlite3_backup_finish(backup);
            }
        }
        sqlite3_close_v2(source);
    }
    if (sqlite3_exec(db_, std::string(schemaSql).c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        // The seeded copy may hold a damaged schema: start empty instead.
        Close();
        sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        sqlite3_exec(db_, std::string(schemaSql).c_str(), nullptr, nullptr, nullptr);
    }
}

bool SqliteDatabase::Exec(std::string_view sql, std::string_view what) {
    if (db_ && sqlite3_exec(db_, std::string(sql).c_str(), nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    LogError(what);
    return false;
}

bool SqliteDatabase::Begin(std::string_view what) {
    return Exec("BEGIN IMMEDIATE", what);
}

bool SqliteDatabase::Commit(std::string_view what) {
    if (Exec("COMMIT", what)) return true;
    Rollback();
    return false;
}

void SqliteDatabase::Rollback() {
    if (db_ && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

void SqliteDatabase::LogError(std::string_view what, std::string_view subject) const {
    const std::string quoted = subject.empty() ? std::string() : fmt::format(" '{}'", subject);
    Log::Error(fmt::format("{}{} failed in {}: {}", what, quoted, persistent_ ? path_ : std::string("memory"),
                           db_ ? sqlite3_errmsg(db_) : "no database"));
}

}  // namespace engine
