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
        _error = fmt::format("{} is not a regular file", file);
        return;
    }
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "nestwork_db_copy_XXXXXX").string();
    if (ec || !::mkdtemp(pattern.data())) {
        _error = "cannot make a temporary folder to read a copy of it in";
        return;
    }
    _folder = pattern;
    const fs::path copy = fs::path(_folder) / "copy.sqlite";
    fs::copy_file(file, copy, ec);
    // The log, when there is one, under the name SQLite looks for beside the copy. (The
    // shared-memory file is only an index of the log: SQLite rebuilds it.)
    if (!ec && IsRegularFile(file + "-wal")) fs::copy_file(file + "-wal", copy.string() + "-wal", ec);
    if (ec) {
        _error = fmt::format("cannot copy it to read it ({})", ec.message());
        return;
    }
    if (sqlite3_open_v2(copy.c_str(), &_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        _error = _db ? sqlite3_errmsg(_db) : "out of memory";
        sqlite3_close_v2(_db);
        _db = nullptr;
        return;
    }
    sqlite3_extended_result_codes(_db, 1);
}

SqliteSnapshot::~SqliteSnapshot() {
    if (_db) sqlite3_close_v2(_db);
    std::error_code ec;
    if (!_folder.empty()) fs::remove_all(_folder, ec);
}

}  // namespace engine
