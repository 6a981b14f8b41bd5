#pragma once
// CappedLog: a durable log of records in one table of a SQLite file, holding at most `capacity`
// rows. The analytics outbox and the social SDK's recording are such logs.
//
// The log's table has the columns
//   seq INTEGER PRIMARY KEY AUTOINCREMENT, time REAL, kind TEXT, name TEXT, <number>, params TEXT
// where <number> is the log's own column (Layout::numberColumn: an integer or a real, may be NULL)
// and params a JSON object of string values. The caller's schema creates it (and any table of its
// own beside it); the log names the table only through its Layout, so files written before keep
// being read as they are.
//
// An append is durable (in the WAL and fsynced, unless the folder is a scratch one) before it
// returns; beyond `capacity` the oldest rows are dropped in the same transaction, and the first
// drop of a log's lifetime logs one warning. When the file cannot be opened the log runs in memory
// (one warning; see SqliteDatabase). Failures are logged and returned as false; nothing is thrown.
//
// Main thread only; one log object per file at a time (it keeps the row count in memory).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/SaveDurability.h"

namespace engine {
class SqliteDatabase;
class SqliteStatement;
}  // namespace engine

namespace sdk {

// One row of a CappedLog.
struct CappedLogRow {
    int64_t seq = 0;    // order of appending: increases by one per row, never reused
    double time = 0.0;  // Unix seconds (wall clock)
    std::string kind;
    std::string name;
    std::optional<double> number;               // the log's own column; empty: NULL
    std::map<std::string, std::string> params;  // stored as a JSON object
};

class CappedLog {
public:
    // What a log is. The views are the caller's constants: they must outlive the log.
    struct Layout {
        std::string_view table;         // the log's table, e.g. "outbox"
        std::string_view numberColumn;  // its own column, e.g. "level"
        bool integerNumber = false;     // the number column holds integers (else reals)
        std::string_view schema;        // CREATE TABLE IF NOT EXISTS ... (the log's table included)
        std::string_view title;         // the log in messages: "analytics outbox"
        std::string_view noun;          // a row in messages: "report"
        std::string_view whenFull;      // advice added to the warning when the log is full, or empty
    };

    // Opens (creating) `dataFolder`/`fileName`, keeping at most `capacity` (>= 1) rows; durable
    // unless `durability` says the folder is a scratch one.
    CappedLog(const std::string& dataFolder, const std::string& fileName, const Layout& layout, int capacity,
              engine::SaveDurability durability);
    // A log in memory only.
    CappedLog(const Layout& layout, int capacity);
    // The log file of `dataFolder`, opened for reading only (a private copy is read, so nothing in
    // the folder is created or changed); nullptr with a message when the folder or the file is
    // missing, is not what it should be, or cannot be read.
    static std::unique_ptr<CappedLog> OpenCopy(const std::string& dataFolder, const std::string& fileName,
                                               const Layout& layout, int capacity, std::string& error);
    ~CappedLog();
    CappedLog(const CappedLog&) = delete;
    CappedLog& operator=(const CappedLog&) = delete;

    // Appends `row` (its seq is ignored: a new one is given) and drops the oldest rows beyond the
    // capacity, in one transaction. True when recorded.
    bool Append(const CappedLogRow& row);
    // Every row, oldest first. Damaged parameter text is logged and reads as no parameters.
    // `complete` (when given) is set to whether every row was read whole: false when the file is
    // damaged, reading stopped at a damaged page, or a row's parameters could not be read.
    std::vector<CappedLogRow> Rows(bool* complete = nullptr) const;
    // At most `limit` rows with a seq above `afterSeq`, oldest first; `complete` as for Rows.
    std::vector<CappedLogRow> RowsAfter(int64_t afterSeq, int limit, bool* complete = nullptr) const;
    // The rows, oldest first, one JSON object a line: seq, time and kind, then what `fields` adds
    // for the row, then params.
    using LineFields = std::function<void(const CappedLogRow&, nlohmann::ordered_json& line)>;
    std::string DumpJsonLines(const LineFields& fields, bool* complete = nullptr) const;
    // Deletes every row up to and including `seq`; true when done.
    bool DeleteThrough(int64_t seq);
    // The largest seq ever handed out (0 before the first row), also after its row was deleted.
    int64_t LastSeq() const;

    // Rows held; the most held.
    int Count() const { return _count; }
    int Capacity() const { return _capacity; }
    // True when rows are saved to the file; false in memory.
    bool IsPersistent() const;
    // True when the file was found damaged (SQLite's quick check failed).
    bool IsDamaged() const;
    // Full path of the file; empty for a log in memory.
    const std::string& Path() const;
    // The file, for the caller's own tables beside the log.
    engine::SqliteDatabase& Database() const { return *_db; }

    // The wall clock in Unix seconds, the time of a row made now.
    static double NowUnixSeconds();

private:
    CappedLog(std::unique_ptr<engine::SqliteDatabase> db, const Layout& layout, int capacity);
    void Prepare();
    void Recount();
    std::vector<CappedLogRow> ReadRows(engine::SqliteStatement& select, bool* complete) const;

    Layout _layout;
    std::unique_ptr<engine::SqliteDatabase> _db;
    std::unique_ptr<engine::SqliteStatement> _insert;
    std::unique_ptr<engine::SqliteStatement> _trim;
    std::unique_ptr<engine::SqliteStatement> _selectAll;
    std::unique_ptr<engine::SqliteStatement> _selectAfter;
    int _capacity;
    int _count = 0;
    bool _fullWarned = false;
};

}  // namespace sdk
