/*
 * Runs one SQL statement through SQLite's C API: the constructor compiles it, the Bind methods
 * fill its parameters, Next steps it and the Column methods read the current row. A failed prepare
 * leaves the handle null, and the methods test for that instead of passing it to SQLite. Bindings
 * must be set before the first step and again after Reset, which clears them.
 */
#include "engine/prefs/SqliteStatement.h"

#include "engine/core/FileWrite.h"

#include <sqlite3.h>
#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/prefs/SqliteDatabase.h"

namespace engine {

SqliteStatement::SqliteStatement(SqliteDatabase& db, std::string_view sql) : _db(db) {
    // The explicit byte length matters because a string_view need not end in a NUL.
    if (!db.Handle() || sqlite3_prepare_v3(db.Handle(), sql.data(), static_cast<int>(sql.size()),
                                           SQLITE_PREPARE_PERSISTENT, &_stmt, nullptr) != SQLITE_OK) {
        _stmt = nullptr;
        db.LogError(fmt::format("Preparing '{}'", sql));
    }
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(_stmt);
}

void SqliteStatement::BindInt(int index, int64_t value) {
    if (_stmt) sqlite3_bind_int64(_stmt, index, value);
}

void SqliteStatement::BindDouble(int index, double value) {
    if (_stmt) sqlite3_bind_double(_stmt, index, value);
}

void SqliteStatement::BindText(int index, std::string_view value) {
    if (_stmt) sqlite3_bind_text64(_stmt, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

bool SqliteStatement::Next(std::string_view what, std::string_view subject) {
    if (!_stmt) {
        // The constructor has already logged the cause, so only the flag is set here.
        _failed = true;
        return false;
    }
    const int rc = sqlite3_step(_stmt);
    if (rc == SQLITE_ROW) return true;
    // SQLITE_DONE is the normal end; other codes here, such as SQLITE_BUSY or SQLITE_CONSTRAINT,
    // are failures.
    _failed = rc != SQLITE_DONE;
    if (_failed) _db.LogError(what, subject);
    return false;
}

bool SqliteStatement::Run(std::string_view what, std::string_view subject) {
    while (Next(what, subject)) {
    }
    if (_failed) NoteWriteFailed();  // Run is for statements that write
    return !_failed;
}

void SqliteStatement::Reset() {
    _failed = false;
    if (!_stmt) return;
    sqlite3_reset(_stmt);
    // sqlite3_reset keeps the bound values, so they need this separate call.
    sqlite3_clear_bindings(_stmt);
}

int SqliteStatement::ColumnType(int column) const {
    return _stmt ? sqlite3_column_type(_stmt, column) : SQLITE_NULL;
}

int64_t SqliteStatement::ColumnInt(int column) const {
    return _stmt ? sqlite3_column_int64(_stmt, column) : 0;
}

double SqliteStatement::ColumnDouble(int column) const {
    return _stmt ? sqlite3_column_double(_stmt, column) : 0.0;
}

std::string SqliteStatement::ColumnText(int column) const {
    if (!_stmt) return {};
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_stmt, column));
    // Byte count after the text call, so embedded NULs survive.
    const int size = sqlite3_column_bytes(_stmt, column);
    // SQL NULL yields a null pointer and so an empty string.
    return text ? std::string(text, static_cast<size_t>(size)) : std::string();
}

}  // namespace engine
