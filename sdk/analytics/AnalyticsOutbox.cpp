#include "sdk/analytics/AnalyticsOutbox.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/assets/JsonFile.h"
#include "engine/core/Log.h"
#include "engine/prefs/SqliteDatabase.h"
#include "engine/prefs/SqliteStatement.h"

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

double NowUnixSeconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// Invalid UTF-8 in names or values is replaced rather than thrown on.
template <class Json>
std::string DumpJson(const Json& j) {
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

AnalyticsOutbox::AnalyticsOutbox(const std::string& dataFolder, int capacity,
                                 engine::SaveDurability durability)
    : _db(std::make_unique<engine::SqliteDatabase>(dataFolder, FILE_NAME, SCHEMA, "analytics reports",
                                                   durability)),
      _capacity(std::max(1, capacity)) {
    Prepare();
}

AnalyticsOutbox::AnalyticsOutbox(int capacity)
    : _db(std::make_unique<engine::SqliteDatabase>(SCHEMA, "analytics reports")),
      _capacity(std::max(1, capacity)) {
    Prepare();
}

AnalyticsOutbox::AnalyticsOutbox(std::unique_ptr<engine::SqliteDatabase> db, int capacity)
    : _db(std::move(db)), _capacity(std::max(1, capacity)) {
    Prepare();
}

std::unique_ptr<AnalyticsOutbox> AnalyticsOutbox::OpenForReading(const std::string& dataFolder,
                                                                 std::string& error) {
    auto db = engine::SqliteDatabase::OpenCopyInFolder(dataFolder, FILE_NAME, "analytics outbox", error);
    if (!db) return nullptr;
    return std::unique_ptr<AnalyticsOutbox>(new AnalyticsOutbox(std::move(db), DEFAULT_CAPACITY));
}

AnalyticsOutbox::~AnalyticsOutbox() = default;

void AnalyticsOutbox::Prepare() {
    _insert = std::make_unique<engine::SqliteStatement>(
        *_db, "INSERT INTO outbox (time, kind, name, level, params) VALUES (?1, ?2, ?3, ?4, ?5)");
    _trim = std::make_unique<engine::SqliteStatement>(
        *_db, "DELETE FROM outbox WHERE seq IN (SELECT seq FROM outbox ORDER BY seq LIMIT ?1)");
    _selectAll = std::make_unique<engine::SqliteStatement>(
        *_db, "SELECT seq, time, kind, name, level, params FROM outbox ORDER BY seq");
    _selectAfter = std::make_unique<engine::SqliteStatement>(
        *_db, "SELECT seq, time, kind, name, level, params FROM outbox WHERE seq > ?1 ORDER BY seq LIMIT ?2");
    Recount();
}

void AnalyticsOutbox::Recount() {
    engine::SqliteStatement count(*_db, "SELECT COUNT(*) FROM outbox");
    if (count.Next("Counting analytics reports")) _count = static_cast<int>(count.ColumnInt(0));
}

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
    record.time = NowUnixSeconds();
    record.kind = kind;
    record.name = std::string(name);
    record.level = levelNumber;
    if (params) record.params = params->Entries();
    return Append(record);
}

bool AnalyticsOutbox::Append(const AnalyticsRecord& record) {
    constexpr std::string_view what = "Recording analytics report";
    const std::string_view subject = record.name.empty() ? record.kind : record.name;
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& [key, value] : record.params) params[key] = value;

    if (!_db->Begin(what)) return false;
    {
        engine::SqliteStatement::Use use(*_insert);
        _insert->BindDouble(1, record.time);
        _insert->BindText(2, record.kind);
        _insert->BindText(3, record.name);
        _insert->BindInt(4, record.level);
        _insert->BindText(5, DumpJson(params));
        if (!_insert->Run(what, subject)) {
            _db->Rollback();
            return false;
        }
    }
    int newCount = _count + 1;
    const int excess = newCount - _capacity;
    if (excess > 0) {
        engine::SqliteStatement::Use use(*_trim);
        _trim->BindInt(1, excess);
        if (!_trim->Run("Dropping the oldest analytics reports")) {
            _db->Rollback();
            return false;
        }
        newCount = _capacity;
    }
    if (!_db->Commit(what)) return false;
    _count = newCount;
    if (excess > 0 && !_capWarned) {
        _capWarned = true;
        engine::Log::Warning(
            fmt::format("The analytics outbox {} holds its maximum of {} reports; the oldest reports are "
                        "dropped from now on. Send or clear the outbox to keep every report.",
                        _db->IsPersistent() ? _db->Path() : std::string("(in memory)"), _capacity));
    }
    return true;
}

std::vector<AnalyticsRecord> AnalyticsOutbox::Records(bool* complete) const {
    engine::SqliteStatement::Use use(*_selectAll);
    return ReadRecords(*_selectAll, complete);
}

std::vector<AnalyticsRecord> AnalyticsOutbox::RecordsAfter(int64_t afterSeq, int limit,
                                                           bool* complete) const {
    engine::SqliteStatement::Use use(*_selectAfter);
    _selectAfter->BindInt(1, afterSeq);
    _selectAfter->BindInt(2, std::max(1, limit));
    return ReadRecords(*_selectAfter, complete);
}

std::vector<AnalyticsRecord> AnalyticsOutbox::ReadRecords(engine::SqliteStatement& select,
                                                          bool* complete) const {
    std::vector<AnalyticsRecord> records;
    bool whole = !_db->IsDamaged() && select.IsValid();
    while (select.Next("Reading analytics reports")) {
        AnalyticsRecord& r = records.emplace_back();
        r.seq = select.ColumnInt(0);
        r.time = select.ColumnDouble(1);
        r.kind = select.ColumnText(2);
        r.name = select.ColumnText(3);
        r.level = static_cast<int>(select.ColumnInt(4));
        const std::string text = select.ColumnText(5);
        std::string tooDeep;
        // Nesting checked first: values are printed back by walking them recursively.
        const auto params = engine::CheckJsonDepth(text, tooDeep)
                                ? nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false)
                                : nlohmann::json();
        if (!params.is_object()) {
            whole = false;
            engine::Log::Error(
                fmt::format("Analytics report {} in {} has damaged parameters '{}'; reading it without "
                            "parameters.",
                            r.seq, _db->Path(), text));
            continue;
        }
        for (const auto& [key, value] : params.items())
            r.params[key] = value.is_string() ? value.get<std::string>() : DumpJson(value);
    }
    if (select.Failed()) whole = false;  // stopped at a damaged page: the rows after it are missing
    if (complete) *complete = whole;
    return records;
}

bool AnalyticsOutbox::DeleteThrough(int64_t seq) {
    constexpr std::string_view what = "Deleting delivered analytics reports";
    engine::SqliteStatement del(*_db, "DELETE FROM outbox WHERE seq <= ?1");
    del.BindInt(1, seq);
    if (!_db->Begin(what)) return false;
    if (!del.Run(what) || !_db->Commit(what)) {
        _db->Rollback();
        Recount();
        return false;
    }
    Recount();
    return true;
}

bool AnalyticsOutbox::DeleteAll() {
    return DeleteThrough(std::numeric_limits<int64_t>::max());
}

int64_t AnalyticsOutbox::LastSeq() const {
    // sqlite_sequence holds the largest seq ever handed out, also after its row was deleted.
    engine::SqliteStatement last(*_db, "SELECT seq FROM sqlite_sequence WHERE name = 'outbox'");
    return last.Next("Reading the last analytics seq") ? last.ColumnInt(0) : 0;
}

std::string AnalyticsOutbox::Meta(std::string_view key) const {
    engine::SqliteStatement get(*_db, "SELECT value FROM outbox_meta WHERE key = ?1");
    get.BindText(1, key);
    return get.Next("Reading the analytics outbox's facts", key) ? get.ColumnText(0) : std::string();
}

bool AnalyticsOutbox::SetMeta(std::string_view key, std::string_view value) {
    constexpr std::string_view what = "Saving the analytics outbox's facts";
    engine::SqliteStatement set(*_db, "INSERT OR REPLACE INTO outbox_meta (key, value) VALUES (?1, ?2)");
    set.BindText(1, key);
    set.BindText(2, value);
    if (!_db->Begin(what)) return false;
    if (!set.Run(what, key) || !_db->Commit(what)) {
        _db->Rollback();
        return false;
    }
    return true;
}

std::string AnalyticsOutbox::DumpJsonLines(bool* complete) const {
    std::string out;
    for (const AnalyticsRecord& r : Records(complete)) {
        nlohmann::ordered_json line;
        line["seq"] = r.seq;
        line["time"] = r.time;
        line["kind"] = r.kind;
        if (r.kind == CUSTOM) line["name"] = r.name;
        line["level"] = r.level;
        line["params"] = nlohmann::ordered_json::object();
        for (const auto& [key, value] : r.params) line["params"][key] = value;
        out += DumpJson(line);
        out += '\n';
    }
    return out;
}

bool AnalyticsOutbox::IsDamaged() const {
    return _db->IsDamaged();
}

bool AnalyticsOutbox::IsPersistent() const {
    return _db->IsPersistent();
}

const std::string& AnalyticsOutbox::Path() const {
    return _db->Path();
}

}  // namespace sdk
