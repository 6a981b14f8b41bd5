#pragma once
// SqliteStatement: one prepared statement of a SqliteDatabase, reused across calls.
//
// Values only ever reach SQL through bound parameters (?1, ?2 …), never through the SQL text.
// A statement that fails to prepare logs one error and then fails every call (returns false),
// so callers need no special path for it.
//
// Typical use, where `Use` resets the statement on entry and exit so it never holds a read
// transaction open between calls:
//
//     SqliteStatement::Use use(_select);
//     _select.BindText(1, key);
//     if (_select.Next("reading x")) { ... _select.ColumnInt(0) ... }
#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3_stmt;

namespace engine {

class SqliteDatabase;

class SqliteStatement {
public:
    // Prepares `sql` on `db` (which must outlive the statement). Logs an error on failure.
    SqliteStatement(SqliteDatabase& db, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Resets the statement and its bindings when constructed and when destroyed.
    class Use {
    public:
        explicit Use(SqliteStatement& statement) : _statement(statement) { _statement.Reset(); }
        ~Use() { _statement.Reset(); }
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;

    private:
        SqliteStatement& _statement;
    };

    // True when the statement was prepared.
    bool IsValid() const { return _stmt != nullptr; }

    // Bind the 1-based parameter `index`. Text is bound by copy, so temporaries are fine.
    void BindInt(int index, int64_t value);
    void BindDouble(int index, double value);
    void BindText(int index, std::string_view value);

    // Steps once. True when a row is ready to read; false when done or on error (logged as
    // "<what> '<subject>' failed ..."; Failed() then reports it). The message is only built on
    // error, so callers pass plain views.
    bool Next(std::string_view what, std::string_view subject = {});
    // Steps to completion, for statements without result rows. False (logged) on error.
    bool Run(std::string_view what, std::string_view subject = {});
    // True when the last Next/Run failed.
    bool Failed() const { return _failed; }
    // Clears the last result and all bindings.
    void Reset();

    // Column readers for the current row (0-based column). ColumnType gives SQLITE_INTEGER,
    // SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL.
    int ColumnType(int column) const;
    int64_t ColumnInt(int column) const;
    double ColumnDouble(int column) const;
    std::string ColumnText(int column) const;

private:
    SqliteDatabase& _db;
    sqlite3_stmt* _stmt = nullptr;
    bool _failed = false;
};

}  // namespace engine
