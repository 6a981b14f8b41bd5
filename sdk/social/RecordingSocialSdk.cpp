/*
 * Stands in for a social network by turning the game's calls into rows of a capped log. Each
 * recorded call passes through one private append step, which stamps the time and hands the row to
 * the CappedLog; reading goes back through the same log. Init must succeed before activations and
 * app events are accepted, whereas covering the game is recorded in either state. Callbacks run
 * synchronously, inside the call that triggers them.
 */
#include "sdk/social/RecordingSocialSdk.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "sdk/log/CappedLog.h"

namespace sdk {

namespace {

// AUTOINCREMENT keeps SQLite from reusing a seq after its row is deleted, so numbers go on rising
// when old rows are dropped. The value column allows NULL, for events without a value.
constexpr std::string_view SCHEMA =
    "CREATE TABLE IF NOT EXISTS social_log ("
    " seq INTEGER PRIMARY KEY AUTOINCREMENT,"
    " time REAL NOT NULL,"
    " kind TEXT NOT NULL,"
    " name TEXT NOT NULL DEFAULT '',"
    " value REAL,"
    " params TEXT NOT NULL DEFAULT '{}');";

// Describes this table to the shared CappedLog. The table and number column named here must match
// those in the schema above.
const CappedLog::Layout LAYOUT{.table = "social_log",
                               .numberColumn = "value",
                               .integerNumber = false,
                               .schema = SCHEMA,
                               .title = "social SDK log",
                               .noun = "record",
                               .whenFull = ""};

}  // namespace

RecordingSocialSdk::RecordingSocialSdk(const std::string& dataFolder, int capacity,
                                       engine::SaveDurability durability)
    : _log(std::make_unique<CappedLog>(dataFolder, FILE_NAME, LAYOUT, capacity, durability)) {}

RecordingSocialSdk::RecordingSocialSdk(int capacity) : _log(std::make_unique<CappedLog>(LAYOUT, capacity)) {}

RecordingSocialSdk::RecordingSocialSdk(std::unique_ptr<CappedLog> log) : _log(std::move(log)) {}

std::unique_ptr<RecordingSocialSdk> RecordingSocialSdk::OpenForReading(const std::string& dataFolder,
                                                                       std::string& error) {
    std::unique_ptr<CappedLog> log = CappedLog::OpenCopy(dataFolder, FILE_NAME, LAYOUT, DEFAULT_CAPACITY, error);
    // Uses new because this constructor is private, out of reach of make_unique. When the copy
    // cannot be opened the result is null, and OpenCopy has been given the error string to fill.
    return log ? std::unique_ptr<RecordingSocialSdk>(new RecordingSocialSdk(std::move(log))) : nullptr;
}

// Defined here because the header only declares CappedLog, and destroying the unique_ptr needs the
// complete type.
RecordingSocialSdk::~RecordingSocialSdk() = default;

// After FailNextInits(1), the first call records "failed", the second "ok", and a third records
// nothing. Each call still replaces the hide-game callback and calls the completion callback.
void RecordingSocialSdk::Init(InitCompleteCallback onInitComplete, HideGameCallback onHideGame) {
    _onHideGame = std::move(onHideGame);
    if (!_initialized) {
        const bool fail = _failInits > 0;
        if (fail) --_failInits;
        Append(INIT, {}, std::nullopt, {{"result", fail ? "failed" : "ok"}});
        _initialized = !fail;
    }
    // Also called after a failure, so the game has to ask IsInitialized for the outcome. The state
    // is set beforehand, so the callback can already log events.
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
    // Checked after initialisation, so an unnamed event sent too early gives the warning about
    // initialising, not this error.
    if (name.empty()) {
        engine::Log::Error("Social SDK: an app event without a name was not recorded; pass the event name");
        return;
    }
    Append(APP_EVENT, name, valueToSum, params);
}

void RecordingSocialSdk::SetCoveringGame(bool covering) {
    // Recorded before the callback runs, so anything the game logs from within it gets a later
    // place in the log.
    Append(covering ? GAME_HIDDEN : GAME_SHOWN, {}, std::nullopt, {});
    // The argument is inverted: the callback receives false when the game is being covered and
    // true when it is visible again.
    if (_onHideGame) _onHideGame(!covering);
}

bool RecordingSocialSdk::Append(std::string_view kind, std::string_view name, std::optional<float> valueToSum,
                                const SocialParams& params) {
    CappedLogRow row;
    row.time = CappedLog::NowUnixSeconds();
    row.kind = std::string(kind);
    row.name = std::string(name);
    // Without a value the number stays unset, which keeps "no value" distinct from a value of 0.
    if (valueToSum) row.number = *valueToSum;
    row.params = params;
    return _log->Append(row);
}

// Copies the log's general rows into the social record type, where the number becomes valueToSum.
// The complete flag is passed straight on to the log.
std::vector<SocialRecord> RecordingSocialSdk::Records(bool* complete) const {
    std::vector<SocialRecord> records;
    for (const CappedLogRow& row : _log->Rows(complete)) {
        SocialRecord& r = records.emplace_back();
        r.seq = row.seq;
        r.time = row.time;
        r.kind = row.kind;
        r.name = row.name;
        r.valueToSum = row.number;
        r.params = row.params;
    }
    return records;
}

std::string RecordingSocialSdk::DumpJsonLines(bool* complete) const {
    // The callback adds fields to each line. Only app events get a name and value, and an event
    // without a value gets an explicit null; the ordered JSON type keeps name ahead of value.
    return _log->DumpJsonLines(
        [](const CappedLogRow& r, nlohmann::ordered_json& line) {
            if (r.kind != APP_EVENT) return;
            line["name"] = r.name;
            line["value"] = r.number ? nlohmann::ordered_json(*r.number) : nlohmann::ordered_json();
        },
        complete);
}

int RecordingSocialSdk::Count() const {
    return _log->Count();
}

bool RecordingSocialSdk::IsPersistent() const {
    return _log->IsPersistent();
}

const std::string& RecordingSocialSdk::Path() const {
    return _log->Path();
}

}  // namespace sdk
