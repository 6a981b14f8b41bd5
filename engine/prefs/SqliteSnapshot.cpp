#include "engine/prefs/SqliteSnapshot.h"

#include <fmt/format.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <system_error>

#include "engine/core/FileBytes.h"

namespace engine {

namespace fs = std::filesystem;

SqliteSnapshot::SqliteSnapshot(const std::string& file) {
    if (!IsRegularFile(file)) {
        error_ = fmt::format("{} is not a regular file", file);
        return;
    }
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "nestwork_db_copy_XXXXXX").string();
    if (ec || !::mkdtemp(pattern.data())) {
        error_ = "cannot make a temporary folder to read a copy of it in";
        return;
    }
    folder_ = pattern;
    const fs::path copy = fs::path(folder_) / "copy.sqlite";
    fs::copy_file(file, copy, ec);
    // The log, when there is one, under the name SQLite looks for beside the copy. (The
    // shared-memory file is only an index of the log: SQLite rebuilds it.)
    if (!ec && IsRegularFile(file + "-wal")) fs::copy_file(file + "-wal", copy.string() + "-wal", ec);
    if (ec) {
        error_ = fmt::format("cannot copy it to read it ({})", ec.message());
        return;
    }
    if (sqlite3_open_v2(copy.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        error_ = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close_v2(db_);
        db_ = nullptr;
        return;
    }
    sqlite3_extended_result_codes(db_, 1);
}

SqliteSnapshot::~SqliteSnapshot() {
    if (db_) sqlite3_close_v2(db_);
    std::error_code ec;
    if (!folder_.empty()) fs::remove_all(folder_, ec);
}

}  // namespace engine
