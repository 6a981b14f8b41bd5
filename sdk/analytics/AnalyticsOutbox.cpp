#include "sdk/analytics/AnalyticsOutbox.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <fmt/format.h>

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
    " params TEXT NOT NULL DEFAULT '{}');";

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
    std::vector<AnalyticsRecord> records;
    bool whole = !db_->IsDamaged() && selectAll_->IsValid();
    records.reserve(static_cast<size_t>(count_));
    engine::SqliteStatement::Use use(*selectAll_);
    while (selectAll_->Next("Reading analytics reports")) {
        AnalyticsRecord& r = records.emplace_back();
        r.seq = selectAll_->ColumnInt(0);
        r.time = selectAll_->ColumnDouble(1);
        r.kind = selectAll_->ColumnText(2);
        r.name = selectAll_->ColumnText(3);
        r.level = static_cast<int>(selectAll_->ColumnInt(4));
        const std::string text = selectAll_->ColumnText(5);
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
    if (selectAll_->Failed()) whole = false;  // stopped at a damaged page: the rows after it are missing
    if (complete) *complete = whole;
    return records;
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
