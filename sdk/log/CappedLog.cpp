/*
 * Stores rows in one SQLite table through four statements that Prepare builds once from the
 * Layout's names. Append inserts and trims in a single transaction, using the cached `_count` to
 * tell how many rows are too many, so code that changes the table must keep that count right. Rows
 * and RowsAfter share ReadRows, which turns columns back into CappedLogRow and reports whether
 * anything was lost; DumpJsonLines prints what Rows gives. DeleteThrough counts the table again
 * instead of adjusting the number.
 */
#include "sdk/log/CappedLog.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/assets/JsonFile.h"
#include "engine/core/Log.h"
#include "engine/prefs/SqliteDatabase.h"
#include "engine/prefs/SqliteStatement.h"

namespace sdk {

namespace {

constexpr int SQLITE_NULL = 5;  // SQLITE_NULL, without including sqlite3.h here

// Invalid UTF-8 in names or values is replaced rather than thrown on.
template <class Json>
std::string DumpJson(const Json& j) {
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

double CappedLog::NowUnixSeconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// A capacity below 1 becomes 1, so the row just appended is never the one trimmed. Prepare runs in
// the body, once `_db` and `_layout` are set.
CappedLog::CappedLog(const std::string& dataFolder, const std::string& fileName, const Layout& layout,
                     int capacity, engine::SaveDurability durability)
    : _layout(layout),
      _db(std::make_unique<engine::SqliteDatabase>(dataFolder, fileName, layout.schema, layout.title, durability)),
      _capacity(std::max(1, capacity)) {
    Prepare();
}

CappedLog::CappedLog(const Layout& layout, int capacity)
    : _layout(layout),
      _db(std::make_unique<engine::SqliteDatabase>(layout.schema, layout.title)),
      _capacity(std::max(1, capacity)) {
    Prepare();
}

CappedLog::CappedLog(std::unique_ptr<engine::SqliteDatabase> db, const Layout& layout, int capacity)
    : _layout(layout), _db(std::move(db)), _capacity(std::max(1, capacity)) {
    Prepare();
}

std::unique_ptr<CappedLog> CappedLog::OpenCopy(const std::string& dataFolder, const std::string& fileName,
                                               const Layout& layout, int capacity, std::string& error) {
    auto db = engine::SqliteDatabase::OpenCopyInFolder(dataFolder, fileName, layout.title, error);
    if (!db) return nullptr;
    // Plain new, because this constructor is private and std::make_unique could not call it.
    return std::unique_ptr<CappedLog>(new CappedLog(std::move(db), layout, capacity));
}

// Defaulted here, where the two Sqlite classes are complete types, as unique_ptr needs to delete
// them. Members go in reverse order of declaration, so the statements are destroyed before the
// `_db` they were made on.
CappedLog::~CappedLog() = default;

void CappedLog::Prepare() {
    // The table and column names are the layout's constants, never outside input.
    const std::string_view t = _layout.table, n = _layout.numberColumn;
    _insert = std::make_unique<engine::SqliteStatement>(
        *_db, fmt::format("INSERT INTO {} (time, kind, name, {}, params) VALUES (?1, ?2, ?3, ?4, ?5)", t, n));
    // Takes the ?1 lowest seqs by counting rows rather than by computing a bound, so gaps in the
    // numbering do not matter.
    _trim = std::make_unique<engine::SqliteStatement>(
        *_db, fmt::format("DELETE FROM {0} WHERE seq IN (SELECT seq FROM {0} ORDER BY seq LIMIT ?1)", t));
    _selectAll = std::make_unique<engine::SqliteStatement>(
        *_db, fmt::format("SELECT seq, time, kind, name, {}, params FROM {} ORDER BY seq", n, t));
    _selectAfter = std::make_unique<engine::SqliteStatement>(
        *_db,
        fmt::format("SELECT seq, time, kind, name, {}, params FROM {} WHERE seq > ?1 ORDER BY seq LIMIT ?2", n, t));
    Recount();
}

// When the count cannot be read, `_count` keeps its former value.
void CappedLog::Recount() {
    engine::SqliteStatement count(*_db, fmt::format("SELECT COUNT(*) FROM {}", _layout.table));
    if (count.Next(fmt::format("Counting the {}'s {}s", _layout.title, _layout.noun)))
        _count = static_cast<int>(count.ColumnInt(0));
}

bool CappedLog::Append(const CappedLogRow& row) {
    const std::string what = fmt::format("Recording a {} in the {}", _layout.noun, _layout.title);
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& [key, value] : row.params) params[key] = value;

    if (!_db->Begin(what)) return false;
    {
        // The inner block ends this Use of `_insert` before the trim and the commit.
        engine::SqliteStatement::Use use(*_insert);
        _insert->BindDouble(1, row.time);
        _insert->BindText(2, row.kind);
        _insert->BindText(3, row.name);  // a std::string's view has data even when empty: not NULL
        // An integer column gets the nearest whole number, halves away from zero: 2.5 is stored as
        // 3.
        if (row.number && _layout.integerNumber)
            _insert->BindInt(4, std::llround(*row.number));
        else if (row.number)
            _insert->BindDouble(4, *row.number);  // unbound: NULL
        _insert->BindText(5, DumpJson(params));
        if (!_insert->Run(what, row.name.empty() ? row.kind : row.name)) {
            _db->Rollback();
            return false;
        }
    }
    // With capacity 1000 and 1000 rows held, newCount is 1001 and excess 1, so one row goes. A
    // file of 1500 rows opened with capacity 1000 has an excess of 501 at its first append and is
    // cut to size at once.
    int newCount = _count + 1;
    const int excess = newCount - _capacity;
    if (excess > 0) {
        engine::SqliteStatement::Use use(*_trim);
        _trim->BindInt(1, excess);
        if (!_trim->Run(fmt::format("Dropping the oldest {}s of the {}", _layout.noun, _layout.title))) {
            _db->Rollback();
            return false;
        }
        newCount = _capacity;
    }
    if (!_db->Commit(what)) return false;
    // Set after the commit, so an append that failed leaves the count as it was.
    _count = newCount;
    if (excess > 0 && !_fullWarned) {
        _fullWarned = true;
        engine::Log::Warning(fmt::format("The {} {} holds its maximum of {} {}s; the oldest are dropped from now on.{}",
                                         _layout.title, _db->IsPersistent() ? _db->Path() : std::string("(in memory)"),
                                         _capacity, _layout.noun, _layout.whenFull));
    }
    return true;
}

std::vector<CappedLogRow> CappedLog::Rows(bool* complete) const {
    engine::SqliteStatement::Use use(*_selectAll);
    return ReadRows(*_selectAll, complete);
}

std::vector<CappedLogRow> CappedLog::RowsAfter(int64_t afterSeq, int limit, bool* complete) const {
    engine::SqliteStatement::Use use(*_selectAfter);
    _selectAfter->BindInt(1, afterSeq);
    // A limit of zero or less reads one row. SQLite would take a negative LIMIT as no limit at
    // all.
    _selectAfter->BindInt(2, std::max(1, limit));
    return ReadRows(*_selectAfter, complete);
}

std::vector<CappedLogRow> CappedLog::ReadRows(engine::SqliteStatement& select, bool* complete) const {
    std::vector<CappedLogRow> rows;
    // A damaged file still gives the rows that can be read; only the `complete` answer turns
    // false.
    bool whole = !_db->IsDamaged() && select.IsValid();
    const std::string what = fmt::format("Reading the {}", _layout.title);
    while (select.Next(what)) {
        CappedLogRow& r = rows.emplace_back();
        r.seq = select.ColumnInt(0);
        r.time = select.ColumnDouble(1);
        r.kind = select.ColumnText(2);
        r.name = select.ColumnText(3);
        // NULL leaves `number` empty, which keeps "no number" apart from 0.
        if (select.ColumnType(4) != SQLITE_NULL)
            r.number = _layout.integerNumber ? static_cast<double>(select.ColumnInt(4)) : select.ColumnDouble(4);
        const std::string text = select.ColumnText(5);
        std::string tooDeep;
        // Nesting checked first: values are printed back by walking them recursively.
        const auto params = engine::CheckJsonDepth(text, tooDeep)
                                ? nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false)
                                : nlohmann::json();
        // Text nested too deep arrives here as a null value and broken text as a discarded one;
        // neither is an object. The row stays in the result with its other columns.
        if (!params.is_object()) {
            whole = false;
            engine::Log::Error(fmt::format("The {} {} has damaged parameters '{}' in {} {}; reading it without "
                                           "parameters.",
                                           _layout.title, _db->Path(), text, _layout.noun, r.seq));
            continue;
        }
        // Append writes strings only, but other values are accepted as their JSON text: 3 gives
        // "3" and [1,2] gives "[1,2]".
        for (const auto& [key, value] : params.items())
            r.params[key] = value.is_string() ? value.get<std::string>() : DumpJson(value);
    }
    if (select.Failed()) whole = false;  // stopped at a damaged page: the rows after it are missing
    if (complete) *complete = whole;
    return rows;
}

std::string CappedLog::DumpJsonLines(const LineFields& fields, bool* complete) const {
    std::string out;
    for (const CappedLogRow& r : Rows(complete)) {
        // ordered_json prints keys in the order they were first set, which fixes the layout of a
        // line. A "params" key set by `fields` is overwritten below.
        nlohmann::ordered_json line;
        line["seq"] = r.seq;
        line["time"] = r.time;
        line["kind"] = r.kind;
        if (fields) fields(r, line);
        line["params"] = nlohmann::ordered_json::object();
        for (const auto& [key, value] : r.params) line["params"][key] = value;
        out += DumpJson(line);
        out += '\n';
    }
    return out;
}

// From rows 5 to 9, DeleteThrough(7) leaves 8 and 9 and a count of 2. A seq below the oldest row
// deletes nothing and still returns true.
bool CappedLog::DeleteThrough(int64_t seq) {
    const std::string what = fmt::format("Deleting {}s of the {}", _layout.noun, _layout.title);
    engine::SqliteStatement del(*_db, fmt::format("DELETE FROM {} WHERE seq <= ?1", _layout.table));
    del.BindInt(1, seq);
    if (!_db->Begin(what)) return false;
    if (!del.Run(what) || !_db->Commit(what)) {
        _db->Rollback();
        // Counted after the rollback too, so that `_count` follows what the table holds.
        Recount();
        return false;
    }
    Recount();
    return true;
}

int64_t CappedLog::LastSeq() const {
    // sqlite_sequence holds the largest seq ever handed out, also after its row was deleted.
    engine::SqliteStatement last(*_db, "SELECT seq FROM sqlite_sequence WHERE name = ?1");
    last.BindText(1, _layout.table);
    // AUTOINCREMENT adds the table's line to sqlite_sequence at the first insert, so before that
    // there is no row and the result is 0. A failed read also gives 0.
    return last.Next(fmt::format("Reading the {}'s last seq", _layout.title)) ? last.ColumnInt(0) : 0;
}

bool CappedLog::IsPersistent() const {
    return _db->IsPersistent();
}

bool CappedLog::IsDamaged() const {
    return _db->IsDamaged();
}

const std::string& CappedLog::Path() const {
    return _db->Path();
}

}  // namespace sdk
