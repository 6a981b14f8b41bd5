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

constexpr std::string_view SCHEMA =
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

constexpr int SQLITE_NULL = 5;  // SQLITE_NULL, without including sqlite3.h here

}  // namespace

RecordingSocialSdk::RecordingSocialSdk(const std::string& dataFolder, int capacity,
                                       engine::SaveDurability durability)
    : _db(std::make_unique<engine::SqliteDatabase>(dataFolder, FILE_NAME, SCHEMA, "social SDK log",
                                                   durability)),
      _capacity(std::max(1, capacity)) {
    Prepare();
}

RecordingSocialSdk::RecordingSocialSdk(int capacity)
    : _db(std::make_unique<engine::SqliteDatabase>(SCHEMA, "social SDK log")),
      _capacity(std::max(1, capacity)) {
    Prepare();
}

RecordingSocialSdk::RecordingSocialSdk(std::unique_ptr<engine::SqliteDatabase> db, int capacity)
    : _db(std::move(db)), _capacity(std::max(1, capacity)) {
    Prepare();
}

std::unique_ptr<RecordingSocialSdk> RecordingSocialSdk::OpenForReading(const std::string& dataFolder,
                                                                       std::string& error) {
    auto db = engine::SqliteDatabase::OpenCopyInFolder(dataFolder, FILE_NAME, "social SDK log", error);
    if (!db) return nullptr;
    return std::unique_ptr<RecordingSocialSdk>(new RecordingSocialSdk(std::move(db), DEFAULT_CAPACITY));
}

RecordingSocialSdk::~RecordingSocialSdk() = default;

void RecordingSocialSdk::Prepare() {
    _insert = std::make_unique<engine::SqliteStatement>(
        *_db, "INSERT INTO social_log (time, kind, name, value, params) VALUES (?1, ?2, ?3, ?4, ?5)");
    _trim = std::make_unique<engine::SqliteStatement>(
        *_db, "DELETE FROM social_log WHERE seq IN (SELECT seq FROM social_log ORDER BY seq LIMIT ?1)");
    _selectAll = std::make_unique<engine::SqliteStatement>(
        *_db, "SELECT seq, time, kind, name, value, params FROM social_log ORDER BY seq");
    engine::SqliteStatement count(*_db, "SELECT COUNT(*) FROM social_log");
    if (count.Next("Counting social SDK records")) _count = static_cast<int>(count.ColumnInt(0));
}

void RecordingSocialSdk::Init(InitCompleteCallback onInitComplete, HideGameCallback onHideGame) {
    _onHideGame = std::move(onHideGame);
    if (!_initialized) {
        const bool fail = _failInits > 0;
        if (fail) --_failInits;
        Append(INIT, {}, std::nullopt, {{"result", fail ? "failed" : "ok"}});
        _initialized = !fail;
    }
    if (onInitComplete) onInitComplete();
}

void RecordingSocialSdk::ActivateApp() {
    if (!_initialized) {
        engine::Log::Warning("Social SDK: ActivateApp before the SDK is initialised; initialise it first");
        return;
    }
    Append(ACTIVATE_APP, {}, std::nullopt, {});
}

void RecordingSocialSdk::LogAppEvent(std::string_view name, std::optional<float> valueToSum,
                                     const SocialParams& params) {
    if (!_initialized) {
        engine::Log::Warning(fmt::format(
            "Social SDK: app event '{}' before the SDK is initialised was dropped; initialise it first",
            name));
        return;
    }
    if (name.empty()) {
        engine::Log::Error("Social SDK: an app event without a name was not recorded; pass the event name");
        return;
    }
    Append(APP_EVENT, name, valueToSum, params);
}

void RecordingSocialSdk::SetCoveringGame(bool covering) {
    Append(covering ? GAME_HIDDEN : GAME_SHOWN, {}, std::nullopt, {});
    if (_onHideGame) _onHideGame(!covering);
}

bool RecordingSocialSdk::Append(std::string_view kind, std::string_view name, std::optional<float> valueToSum,
                                const SocialParams& params) {
    constexpr std::string_view what = "Recording social SDK call";
    nlohmann::ordered_json paramJson = nlohmann::ordered_json::object();
    for (const auto& [key, value] : params) paramJson[key] = value;
    if (!_db->Begin(what)) return false;
    {
        engine::SqliteStatement::Use use(*_insert);
        _insert->BindDouble(1, NowUnixSeconds());
        _insert->BindText(2, kind);
        _insert->BindText(3, std::string(name));              // an empty view has no data: it would bind NULL
        if (valueToSum) _insert->BindDouble(4, *valueToSum);  // unbound: NULL
        _insert->BindText(5, DumpJson(paramJson));
        if (!_insert->Run(what, name.empty() ? kind : name)) {
            _db->Rollback();
            return false;
        }
    }
    int newCount = _count + 1;
    const int excess = newCount - _capacity;
    if (excess > 0) {
        engine::SqliteStatement::Use use(*_trim);
        _trim->BindInt(1, excess);
        if (!_trim->Run("Dropping the oldest social SDK records")) {
            _db->Rollback();
            return false;
        }
        newCount = _capacity;
    }
    if (!_db->Commit(what)) return false;
    _count = newCount;
    if (excess > 0 && !_capWarned) {
        _capWarned = true;
        engine::Log::Warning(fmt::format(
            "The social SDK log {} holds its maximum of {} records; the oldest are dropped from now on.",
            _db->IsPersistent() ? _db->Path() : std::string("(in memory)"), _capacity));
    }
    return true;
}

std::vector<SocialRecord> RecordingSocialSdk::Records(bool* complete) const {
    std::vector<SocialRecord> records;
    bool whole = !_db->IsDamaged() && _selectAll->IsValid();
    engine::SqliteStatement::Use use(*_selectAll);
    while (_selectAll->Next("Reading social SDK records")) {
        SocialRecord& r = records.emplace_back();
        r.seq = _selectAll->ColumnInt(0);
        r.time = _selectAll->ColumnDouble(1);
        r.kind = _selectAll->ColumnText(2);
        r.name = _selectAll->ColumnText(3);
        if (_selectAll->ColumnType(4) != SQLITE_NULL) r.valueToSum = _selectAll->ColumnDouble(4);
        const std::string text = _selectAll->ColumnText(5);
        const auto params = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
        if (!params.is_object()) {
            whole = false;
            engine::Log::Error(fmt::format(
                "Social SDK record {} in {} has damaged parameters '{}'; reading it without parameters.",
                r.seq, _db->Path(), text));
            continue;
        }
        for (const auto& [key, value] : params.items())
            r.params[key] = value.is_string() ? value.get<std::string>() : DumpJson(value);
    }
    if (_selectAll->Failed()) whole = false;  // stopped at a damaged page: the rows after it are missing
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
        if (r.kind == APP_EVENT) {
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
    return _db->IsPersistent();
}

const std::string& RecordingSocialSdk::Path() const {
    return _db->Path();
}

}  // namespace sdk
