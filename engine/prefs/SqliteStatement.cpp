#include "engine/prefs/SqliteStatement.h"

#include "engine/core/FileWrite.h"

#include <sqlite3.h>
#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/prefs/SqliteDatabase.h"

namespace engine {

SqliteStatement::SqliteStatement(SqliteDatabase& db, std::string_view sql) : db_(db) {
    if (!db.Handle() || sqlite3_prepare_v3(db.Handle(), sql.data(), static_cast<int>(sql.size()),
                                           SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) != SQLITE_OK) {
        stmt_ = nullptr;
        db.LogError(fmt::format("Preparing '{}'", sql));
    }
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(stmt_);
}

void SqliteStatement::BindInt(int index, int64_t value) {
    if (stmt_) sqlite3_bind_int64(stmt_, index, value);
}

void SqliteStatement::BindDouble(int index, double value) {
    if (stmt_) sqlite3_bind_double(stmt_, index, value);
}

void SqliteStatement::BindText(int index, std::string_view value) {
    if (stmt_) sqlite3_bind_text64(stmt_, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

bool SqliteStatement::Next(std::string_view what, std::string_view subject) {
    if (!stmt_) {
        failed_ = true;
        return false;
    }
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    failed_ = rc != SQLITE_DONE;
    if (failed_) db_.LogError(what, subject);
    return false;
}

bool SqliteStatement::Run(std::string_view what, std::string_view subject) {
    while (Next(what, subject)) {
    }
    if (failed_) NoteWriteFailed();  // Run is for statements that write
    return !failed_;
}

void SqliteStatement::Reset() {
    failed_ = false;
    if (!stmt_) return;
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

int SqliteStatement::ColumnType(int column) const {
    return stmt_ ? sqlite3_column_type(stmt_, column) : SQLITE_NULL;
}

int64_t SqliteStatement::ColumnInt(int column) const {
    return stmt_ ? sqlite3_column_int64(stmt_, column) : 0;
}

double SqliteStatement::ColumnDouble(int column) const {
    return stmt_ ? sqlite3_column_double(stmt_, column) : 0.0;
}

std::string SqliteStatement::ColumnText(int column) const {
    if (!stmt_) return {};
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    // Byte count after the text call, so embedded NULs survive.
    const int size = sqlite3_column_bytes(stmt_, column);
    return text ? std::string(text, static_cast<size_t>(size)) : std::string();
}

}  // namespace engine
