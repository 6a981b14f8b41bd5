#include "sdk/social/RecordingSocialSdk.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/prefs/SqliteDatabase.h"
#include "engine/prefs/SqliteStatement.h"

namespace sdk {

namespace {

constexpr std::string_view kSchema =
    "CREATE TABLE IF NOT EXISTS social_log ("
    " seq INTEGER PRIMARY KEY AUTOINCREMENT,"
    " time REAL NOT NULL,"
    " kind TEXT NOT NULL,"
    " name TEXT NOT NULL DEFAULT '',"
    " value REAL,"
    " params TEXT NOT NULL DEFAULT '{}');";

double NowUnixSeconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

template <class Json>
std::string DumpJson(const Json& j) {
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

constexpr int kSqliteNull = 5;  // SQLITE_NULL, without including sqlite3.h here

}  // namespace

RecordingSocialSdk::RecordingSocialSdk(const std::string& dataFolder, int capacity,
                                       engine::SaveDurability durability)
    : db_(std::make_unique<engine::SqliteDatabase>(dataFolder, kFileName, kSchema, "social SDK log",
                                                   durability)),
      capacity_(std::max(1, capacity)) {
    Prepare();
}

RecordingSocialSdk::RecordingSocialSdk(int capacity)
    : db_(std::make_unique<engine::SqliteDatabase>(kSchema, "social SDK log")),
      capacity_(std::max(1, capacity)) {
    Prepare();
}

RecordingSocialSdk::RecordingSocialSdk(std::unique_ptr<engine::SqliteDatabase> db, int capacity)
    : db_(std::move(db)), capacity_(std::max(1, capacity)) {
    Prepare();
}

std::unique_ptr<RecordingSocialSdk> RecordingSocialSdk::OpenForReading(const std::string& dataFolder,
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
                                               "social SDK log", error);
    if (!db) return nullptr;
    return std::unique_ptr<RecordingSocialSdk>(new RecordingSocialSdk(std::move(db), kDefaultCapacity));
}

RecordingSocialSdk::~RecordingSocialSdk() = default;

void RecordingSocialSdk::Prepare() {
    insert_ = std::make_unique<engine::SqliteStatement>(
        *db_, "INSERT INTO social_log (time, kind, name, value, params) VALUES (?1, ?2, ?3, ?4, ?5)");
    trim_ = std::make_unique<engine::SqliteStatement>(
        *db_, "DELETE FROM social_log WHERE seq IN (SELECT seq FROM social_log ORDER BY seq LIMIT ?1)");
    selectAll_ = std::make_unique<engine::SqliteStatement>(
        *db_, "SELECT seq, time, kind, name, value, params FROM social_log ORDER BY seq");
    engine::SqliteStatement count(*db_, "SELECT COUNT(*) FROM social_log");
    if (count.Next("Counting social SDK records")) count_ = static_cast<int>(count.ColumnInt(0));
}

void RecordingSocialSdk::Init(InitCompleteCallback onInitComplete, HideGameCallback onHideGame) {
    onHideGame_ = std::move(onHideGame);
    if (!initialized_) {
        const bool fail = failInits_ > 0;
        if (fail) --failInits_;
        Append(kInit, {}, std::nullopt, {{"result", fail ? "failed" : "ok"}});
        initialized_ = !fail;
    }
    if (onInitComplete) onInitComplete();
}

void RecordingSocialSdk::ActivateApp() {
    if (!initialized_) {
        engine::Log::Warning("Social SDK: ActivateApp before the SDK is initialised; initialise it first");
        return;
    }
    Append(kActivateApp, {}, std::nullopt, {});
}

void RecordingSocialSdk::LogAppEvent(std::string_view name, std::optional<float> valueToSum,
                                     const SocialParams& params) {
    if (!initialized_) {
        engine::Log::Warning(fmt::format(
            "Social SDK: app event '{}' before the SDK is initialised was dropped; initialise it first",
            name));
        return;
    }
    if (name.empty()) {
        engine::Log::Error("Social SDK: an app event without a name was not recorded; pass the event name");
        return;
    }
    Append(kAppEvent, name, valueToSum, params);
}

void RecordingSocialSdk::SetCoveringGame(bool covering) {
    Append(covering ? kGameHidden : kGameShown, {}, std::nullopt, {});
    if (onHideGame_) onHideGame_(!covering);
}

bool RecordingSocialSdk::Append(std::string_view kind, std::string_view name, std::optional<float> valueToSum,
                                const SocialParams& params) {
    constexpr std::string_view what = "Recording social SDK call";
    nlohmann::ordered_json paramJson = nlohmann::ordered_json::object();
    for (const auto& [key, value] : params) paramJson[key] = value;
    if (!db_->Begin(what)) return false;
    {
        engine::SqliteStatement::Use use(*insert_);
        insert_->BindDouble(1, NowUnixSeconds());
        insert_->BindText(2, kind);
        insert_->BindText(3, std::string(name));              // an empty view has no data: it would bind NULL
        if (valueToSum) insert_->BindDouble(4, *valueToSum);  // unbound: NULL
        insert_->BindText(5, DumpJson(paramJson));
        if (!insert_->Run(what, name.empty() ? kind : name)) {
            db_->Rollback();
            return false;
        }
    }
    int newCount = count_ + 1;
    const int excess = newCount - capacity_;
    if (excess > 0) {
        engine::SqliteStatement::Use use(*trim_);
        trim_->BindInt(1, excess);
        if (!trim_->Run("Dropping the oldest social SDK records")) {
            db_->Rollback();
            return false;
        }
        newCount = capacity_;
    }
    if (!db_->Commit(what)) return false;
    count_ = newCount;
    if (excess > 0 && !capWarned_) {
        capWarned_ = true;
        engine::Log::Warning(fmt::format(
            "The social SDK log {} holds its maximum of {} records; the oldest are dropped from now on.",
            db_->IsPersistent() ? db_->Path() : std::string("(in memory)"), capacity_));
    }
    return true;
}

std::vector<SocialRecord> RecordingSocialSdk::Records(bool* complete) const {
    std::vector<SocialRecord> records;
    bool whole = !db_->IsDamaged() && selectAll_->IsValid();
    engine::SqliteStatement::Use use(*selectAll_);
    while (selectAll_->Next("Reading social SDK records")) {
        SocialRecord& r = records.emplace_back();
        r.seq = selectAll_->ColumnInt(0);
        r.time = selectAll_->ColumnDouble(1);
        r.kind = selectAll_->ColumnText(2);
        r.name = selectAll_->ColumnText(3);
        if (selectAll_->ColumnType(4) != kSqliteNull) r.valueToSum = selectAll_->ColumnDouble(4);
        const std::string text = selectAll_->ColumnText(5);
        const auto params = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
        if (!params.is_object()) {
            whole = false;
            engine::Log::Error(fmt::format(
                "Social SDK record {} in {} has damaged parameters '{}'; reading it without parameters.",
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

std::string RecordingSocialSdk::DumpJsonLines(bool* complete) const {
    std::string out;
    for (const SocialRecord& r : Records(complete)) {
        nlohmann::ordered_json line;
        line["seq"] = r.seq;
        line["time"] = r.time;
        line["kind"] = r.kind;
        if (r.kind == kAppEvent) {
            line["name"] = r.name;
            line["value"] = r.valueToSum ? nlohmann::ordered_json(*r.valueToSum) : nlohmann::ordered_json();
        }
        line["params"] = nlohmann::ordered_json::object();
        for (const auto& [key, value] : r.params) line["params"][key] = value;
        out += DumpJson(line);
        out += '\n';
    }
    return out;
}

bool RecordingSocialSdk::IsPersistent() const {
    return db_->IsPersistent();
}

const std::string& RecordingSocialSdk::Path() const {
    return db_->Path();
}

}  // namespace sdk
