/*
 * Turns analytics calls into rows of a CappedLog and rows back into AnalyticsRecord values. Level
 * and custom reports meet in Report(), which stamps the time and passes a record to Append();
 * records moved from another outbox enter at Append() directly and keep their time. Reading,
 * deleting and counting are handed to the log. Meta() and SetMeta() instead run their own SQL on
 * the log's database, against a second table created by the same schema.
 */
#include "sdk/analytics/AnalyticsOutbox.h"

#include <fmt/format.h>

#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/prefs/SqliteDatabase.h"
#include "engine/prefs/SqliteStatement.h"
#include "sdk/log/CappedLog.h"

namespace sdk {

namespace {

// AUTOINCREMENT: a seq is never handed out twice, even after the oldest rows were dropped, so a
// sender can remember the last seq it sent.
constexpr std::string_view SCHEMA =
    "CREATE TABLE IF NOT EXISTS outbox ("
    " seq INTEGER PRIMARY KEY AUTOINCREMENT,"
    " time REAL NOT NULL,"
    " kind TEXT NOT NULL,"
    " name TEXT NOT NULL DEFAULT '',"
    " level INTEGER NOT NULL,"
    " params TEXT NOT NULL DEFAULT '{}');"
    // Facts of this outbox kept with its reports: its install id (made with the outbox, so the
    // id and the seq numbers it pairs with always start together) and the delivery marks.
    "CREATE TABLE IF NOT EXISTS outbox_meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);";

// The table and number column named here must match SCHEMA, where the level is an INTEGER column;
// renaming one side alone would break the log's statements.
const CappedLog::Layout LAYOUT{.table = "outbox",
                               .numberColumn = "level",
                               .integerNumber = true,
                               .schema = SCHEMA,
                               .title = "analytics outbox",
                               .noun = "report",
                               .whenFull = " Send or clear the outbox to keep every report."};

AnalyticsRecord RecordOf(const CappedLogRow& row) {
    AnalyticsRecord r;
    r.seq = row.seq;
    r.time = row.time;
    r.kind = row.kind;
    r.name = row.name;
    // The log's number is an optional double, so it is narrowed back to the level's int. A row
    // without a number reads as level 0, which is outside the 1-based range and so stands out.
    r.level = static_cast<int>(row.number.value_or(0.0));
    r.params = row.params;
    return r;
}

std::vector<AnalyticsRecord> RecordsOf(const std::vector<CappedLogRow>& rows) {
    std::vector<AnalyticsRecord> records;
    records.reserve(rows.size());
    for (const CappedLogRow& row : rows) records.push_back(RecordOf(row));
    return records;
}

}  // namespace

AnalyticsOutbox::AnalyticsOutbox(const std::string& dataFolder, int capacity,
                                 engine::SaveDurability durability)
    : _log(std::make_unique<CappedLog>(dataFolder, FILE_NAME, LAYOUT, capacity, durability)) {}

AnalyticsOutbox::AnalyticsOutbox(int capacity) : _log(std::make_unique<CappedLog>(LAYOUT, capacity)) {}

// Takes over a log that is already open; OpenForReading() is its user.
AnalyticsOutbox::AnalyticsOutbox(std::unique_ptr<CappedLog> log) : _log(std::move(log)) {}

std::unique_ptr<AnalyticsOutbox> AnalyticsOutbox::OpenForReading(const std::string& dataFolder,
                                                                 std::string& error) {
    std::unique_ptr<CappedLog> log = CappedLog::OpenCopy(dataFolder, FILE_NAME, LAYOUT, DEFAULT_CAPACITY, error);
    // A null log means the open failed, with the reason left in `error`. Plain new is used because
    // std::make_unique cannot reach the private constructor.
    return log ? std::unique_ptr<AnalyticsOutbox>(new AnalyticsOutbox(std::move(log))) : nullptr;
}

// Defined here because the header only declares CappedLog, and std::unique_ptr needs the complete
// type to delete it.
AnalyticsOutbox::~AnalyticsOutbox() = default;

bool AnalyticsOutbox::LevelStarted(int levelNumber) {
    return Report(LEVEL_STARTED, {}, levelNumber, nullptr);
}

bool AnalyticsOutbox::LevelCompleted(int levelNumber) {
    return Report(LEVEL_COMPLETED, {}, levelNumber, nullptr);
}

bool AnalyticsOutbox::LevelFailed(int levelNumber) {
    return Report(LEVEL_FAILED, {}, levelNumber, nullptr);
}

bool AnalyticsOutbox::CustomEvent(std::string_view name, int levelNumber, const AnalyticsParams* params) {
    // Refused here, since the delivery sends the kind in place of an empty name and such an event
    // would arrive merely as "custom".
    if (name.empty()) {
        engine::Log::Error(
            fmt::format("Analytics custom event at level {} has no name and was not recorded; pass the event "
                        "name.",
                        levelNumber));
        return false;
    }
    return Report(CUSTOM, name, levelNumber, params);
}

bool AnalyticsOutbox::Report(const char* kind, std::string_view name, int levelNumber,
                             const AnalyticsParams* params) {
    if (levelNumber < 1) {
        // Recorded anyway: the report is not lost, and the warning points at the caller.
        engine::Log::Warning(
            fmt::format("Analytics report '{}' has level number {}; level numbers start at 1 (saved level "
                        "index + 1).",
                        name.empty() ? std::string_view(kind) : name, levelNumber));
    }
    AnalyticsRecord record;
    // Wall-clock time, because it must still mean something when the report is sent in a later
    // launch. The record's seq stays 0 here; the log assigns the real one.
    record.time = CappedLog::NowUnixSeconds();
    record.kind = kind;
    record.name = std::string(name);
    record.level = levelNumber;
    if (params) record.params = params->Entries();
    return Append(record);
}

// The record's seq is deliberately left behind: a report that was number 3 in memory gets the next
// free number of this outbox, so it cannot collide with a row already there.
bool AnalyticsOutbox::Append(const AnalyticsRecord& record) {
    CappedLogRow row;
    row.time = record.time;
    row.kind = record.kind;
    row.name = record.name;
    row.number = record.level;
    row.params = record.params;
    return _log->Append(row);
}

std::vector<AnalyticsRecord> AnalyticsOutbox::Records(bool* complete) const {
    return RecordsOf(_log->Rows(complete));
}

std::vector<AnalyticsRecord> AnalyticsOutbox::RecordsAfter(int64_t afterSeq, int limit,
                                                           bool* complete) const {
    return RecordsOf(_log->RowsAfter(afterSeq, limit, complete));
}

bool AnalyticsOutbox::DeleteThrough(int64_t seq) {
    return _log->DeleteThrough(seq);
}

bool AnalyticsOutbox::DeleteAll() {
    // No seq can exceed the largest int64, so this bound covers every row. Rows are removed but
    // the numbering goes on, so new reports do not reuse the seqs of deleted ones.
    return DeleteThrough(std::numeric_limits<int64_t>::max());
}

int64_t AnalyticsOutbox::LastSeq() const {
    return _log->LastSeq();
}

std::string AnalyticsOutbox::Meta(std::string_view key) const {
    engine::SqliteStatement get(_log->Database(), "SELECT value FROM outbox_meta WHERE key = ?1");
    get.BindText(1, key);
    // A key without a row gives an empty string, the same as a stored empty value, so callers have
    // to treat empty as not set.
    return get.Next("Reading the analytics outbox's facts", key) ? get.ColumnText(0) : std::string();
}

bool AnalyticsOutbox::SetMeta(std::string_view key, std::string_view value) {
    constexpr std::string_view what = "Saving the analytics outbox's facts";
    engine::SqliteDatabase& db = _log->Database();
    // The key is the table's primary key, so OR REPLACE overwrites an earlier value instead of
    // failing on the duplicate.
    engine::SqliteStatement set(db, "INSERT OR REPLACE INTO outbox_meta (key, value) VALUES (?1, ?2)");
    set.BindText(1, key);
    set.BindText(2, value);
    if (!db.Begin(what)) return false;
    // A failed Run() skips the commit, and a failure of either one rolls back. Without that, the
    // transaction would stay open on the connection that the log's own writes also use.
    if (!set.Run(what, key) || !db.Commit(what)) {
        db.Rollback();
        return false;
    }
    return true;
}

std::string AnalyticsOutbox::DumpJsonLines(bool* complete) const {
    // The callback adds just the fields that are particular to this outbox; the log writes the
    // rest of the line. The level is cast to int so that it prints as 3 and not 3.0.
    return _log->DumpJsonLines(
        [](const CappedLogRow& r, nlohmann::ordered_json& line) {
            if (r.kind == CUSTOM) line["name"] = r.name;
            line["level"] = static_cast<int>(r.number.value_or(0.0));
        },
        complete);
}

// The delivery asks for this on its idle steps, so it has to stay cheap enough for every frame.
int AnalyticsOutbox::Count() const {
    return _log->Count();
}

int AnalyticsOutbox::Capacity() const {
    return _log->Capacity();
}

bool AnalyticsOutbox::IsDamaged() const {
    return _log->IsDamaged();
}

bool AnalyticsOutbox::IsPersistent() const {
    return _log->IsPersistent();
}

const std::string& AnalyticsOutbox::Path() const {
    return _log->Path();
}

}  // namespace sdk
