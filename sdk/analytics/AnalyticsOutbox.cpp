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
constexpr std::string_view kSchema =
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
    : db_(std::make_unique<engine::SqliteDatabase>(dataFolder, kFileName, kSchema, "analytics reports",
                                                   durability)),
      capacity_(std::max(1, capacity)) {
    Prepare();
}

AnalyticsOutbox::AnalyticsOutbox(int capacity)
    : db_(std::make_unique<engine::SqliteDatabase>(kSchema, "analytics reports")),
      capacity_(std::max(1, capacity)) {
    Prepare();
}

AnalyticsOutbox::AnalyticsOutbox(std::unique_ptr<engine::SqliteDatabase> db, int capacity)
    : db_(std::move(db)), capacity_(std::max(1, capacity)) {
    Prepare();
}

std::unique_ptr<AnalyticsOutbox> AnalyticsOutbox::OpenForReading(const std::string& dataFolder,
                                                                 std::string& error) {
    std::error_code ec;
    if (!std::filesystem::exists(dataFolder, ec)) {
        error = fmt::format("there is no data folder {}", dataFolder);
        return nullptr;
    }
    if (!std::filesystem::is_directory(dataFolder, ec)) {
        error = fmt::format("the data folder {} is a file, not a folder", dataFolder);
        return nullptr;
    }
    auto db = engine::SqliteDatabase::OpenCopy((std::filesystem::path(dataFolder) / kFileName).string(),
                                               "analytics outbox", error);
    if (!db) return nullptr;
    return std::unique_ptr<AnalyticsOutbox>(new AnalyticsOutbox(std::move(db), kDefaultCapacity));
}

AnalyticsOutbox::~AnalyticsOutbox() = default;

void AnalyticsOutbox::Prepare() {
    insert_ = std::make_unique<engine::SqliteStatement>(
        *db_, "INSERT INTO outbox (time, kind, name, level, params) VALUES (?1, ?2, ?3, ?4, ?5)");
    trim_ = std::make_unique<engine::SqliteStatement>(
        *db_, "DELETE FROM outbox WHERE seq IN (SELECT seq FROM outbox ORDER BY seq LIMIT ?1)");
    selectAll_ = std::make_unique<engine::SqliteStatement>(
        *db_, "SELECT seq, time, kind, name, level, params FROM outbox ORDER BY seq");
    selectAfter_ = std::make_unique<engine::SqliteStatement>(
        *db_, "SELECT seq, time, kind, name, level, params FROM outbox WHERE seq > ?1 ORDER BY seq LIMIT ?2");
    Recount();
}

void AnalyticsOutbox::Recount() {
    engine::SqliteStatement count(*db_, "SELECT COUNT(*) FROM outbox");
    if (count.Next("Counting analytics reports")) count_ = static_cast<int>(count.ColumnInt(0));
}

bool AnalyticsOutbox::LevelStarted(int levelNumber) {
    return Report(kLevelStarted, {}, levelNumber, nullptr);
}

bool AnalyticsOutbox::LevelCompleted(int levelNumber) {
    return Report(kLevelCompleted, {}, levelNumber, nullptr);
}

bool AnalyticsOutbox::LevelFailed(int levelNumber) {
    return Report(kLevelFailed, {}, levelNumber, nullptr);
}

bool AnalyticsOutbox::CustomEvent(std::string_view name, int levelNumber, const AnalyticsParams* params) {
    if (name.empty()) {
        engine::Log::Error(
            fmt::format("Analytics custom event at level {} has no name and was not recorded; pass the event "
                        "name.",
                        levelNumber));
        return false;
    }
    return Report(kCustom, name, levelNumber, params);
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

    if (!db_->Begin(what)) return false;
    {
        engine::SqliteStatement::Use use(*insert_);
        insert_->BindDouble(1, record.time);
        insert_->BindText(2, record.kind);
        insert_->BindText(3, record.name);
        insert_->BindInt(4, record.level);
        insert_->BindText(5, DumpJson(params));
        if (!insert_->Run(what, subject)) {
            db_->Rollback();
            return false;
        }
    }
    int newCount = count_ + 1;
    const int excess = newCount - capacity_;
    if (excess > 0) {
        engine::SqliteStatement::Use use(*trim_);
        trim_->BindInt(1, excess);
        if (!trim_->Run("Dropping the oldest analytics reports")) {
            db_->Rollback();
            return false;
        }
        newCount = capacity_;
    }
    if (!db_->Commit(what)) return false;
    count_ = newCount;
    if (excess > 0 && !capWarned_) {
        capWarned_ = true;
        engine::Log::Warning(
            fmt::format("The analytics outbox {} holds its maximum of {} reports; the oldest reports are "
                        "dropped from now on. Send or clear the outbox to keep every report.",
                        db_->IsPersistent() ? db_->Path() : std::string("(in memory)"), capacity_));
    }
    return true;
}

std::vector<AnalyticsRecord> AnalyticsOutbox::Records(bool* complete) const {
    engine::SqliteStatement::Use use(*selectAll_);
    return ReadRecords(*selectAll_, complete);
}

std::vector<AnalyticsRecord> AnalyticsOutbox::RecordsAfter(int64_t afterSeq, int limit,
                                                           bool* complete) const {
    engine::SqliteStatement::Use use(*selectAfter_);
    selectAfter_->BindInt(1, afterSeq);
    selectAfter_->BindInt(2, std::max(1, limit));
    return ReadRecords(*selectAfter_, complete);
}

std::vector<AnalyticsRecord> AnalyticsOutbox::ReadRecords(engine::SqliteStatement& select,
                                                          bool* complete) const {
    std::vector<AnalyticsRecord> records;
    bool whole = !db_->IsDamaged() && select.IsValid();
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
                            r.seq, db_->Path(), text));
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
    engine::SqliteStatement del(*db_, "DELETE FROM outbox WHERE seq <= ?1");
    del.BindInt(1, seq);
    if (!db_->Begin(what)) return false;
    if (!del.Run(what) || !db_->Commit(what)) {
        db_->Rollback();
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
    engine::SqliteStatement last(*db_, "SELECT seq FROM sqlite_sequence WHERE name = 'outbox'");
    return last.Next("Reading the last analytics seq") ? last.ColumnInt(0) : 0;
}

std::string AnalyticsOutbox::Meta(std::string_view key) const {
    engine::SqliteStatement get(*db_, "SELECT value FROM outbox_meta WHERE key = ?1");
    get.BindText(1, key);
    return get.Next("Reading the analytics outbox's facts", key) ? get.ColumnText(0) : std::string();
}

bool AnalyticsOutbox::SetMeta(std::string_view key, std::string_view value) {
    constexpr std::string_view what = "Saving the analytics outbox's facts";
    engine::SqliteStatement set(*db_, "INSERT OR REPLACE INTO outbox_meta (key, value) VALUES (?1, ?2)");
    set.BindText(1, key);
    set.BindText(2, value);
    if (!db_->Begin(what)) return false;
    if (!set.Run(what, key) || !db_->Commit(what)) {
        db_->Rollback();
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
        if (r.kind == kCustom) line["name"] = r.name;
        line["level"] = r.level;
        line["params"] = nlohmann::ordered_json::object();
        for (const auto& [key, value] : r.params) line["params"][key] = value;
        out += DumpJson(line);
        out += '\n';
    }
    return out;
}

bool AnalyticsOutbox::IsDamaged() const {
    return db_->IsDamaged();
}

bool AnalyticsOutbox::IsPersistent() const {
    return db_->IsPersistent();
}

const std::string& AnalyticsOutbox::Path() const {
    return db_->Path();
}

}  // namespace sdk
