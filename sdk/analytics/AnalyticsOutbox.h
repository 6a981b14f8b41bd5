#pragma once
// AnalyticsOutbox: the analytics reports of the game, appended to a SQLite table.
//
// Reports go to table `outbox` of `analytics.sqlite` in a data folder, durable (in the WAL and
// fsynced) before the call returns, and kept across launches until a sender takes them. The
// outbox holds at most `capacity` rows: beyond that the oldest rows are dropped in the same
// transaction as the new one, and the first drop of an outbox's lifetime logs one warning.
//
// Reports are fire-and-forget: a failed write is logged and the call returns false; nothing is
// thrown. When the file cannot be opened the outbox logs one warning and runs in memory.
//
// Main thread only; one outbox object per file at a time (it keeps the row count in memory).
// The capped, durable table is a CappedLog (sdk/log/CappedLog.h).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/SaveDurability.h"
#include "sdk/analytics/AnalyticsParams.h"
#include "sdk/analytics/AnalyticsRecord.h"

namespace sdk {

class CappedLog;

class AnalyticsOutbox {
public:
    static constexpr int DEFAULT_CAPACITY = 10000;
    static constexpr const char* FILE_NAME = "analytics.sqlite";

    // Opens (creating) `dataFolder`/analytics.sqlite, keeping at most `capacity` (>= 1) rows;
    // durable unless `durability` says the folder is a scratch one.
    explicit AnalyticsOutbox(const std::string& dataFolder, int capacity = DEFAULT_CAPACITY,
                             engine::SaveDurability durability = engine::SaveDurability::Durable);
    // An outbox in memory only, for reports made before a data folder is known.
    explicit AnalyticsOutbox(int capacity = DEFAULT_CAPACITY);
    // The outbox file of `dataFolder`, opened for reading only (a private copy is read, so
    // nothing in the folder is created or changed); nullptr with a message when the folder or
    // the file is missing, is not what it should be, or cannot be read.
    static std::unique_ptr<AnalyticsOutbox> OpenForReading(const std::string& dataFolder, std::string& error);
    ~AnalyticsOutbox();
    AnalyticsOutbox(const AnalyticsOutbox&) = delete;
    AnalyticsOutbox& operator=(const AnalyticsOutbox&) = delete;

    // Level reports; `levelNumber` is 1-based (saved level index + 1). True when recorded.
    bool LevelStarted(int levelNumber);
    bool LevelCompleted(int levelNumber);
    bool LevelFailed(int levelNumber);
    // A custom event; `params` may be null. An empty name is logged and not recorded.
    bool CustomEvent(std::string_view name, int levelNumber, const AnalyticsParams* params = nullptr);
    // Appends `record` as given (time included) under a new seq; for moving records between
    // outboxes. True when recorded.
    bool Append(const AnalyticsRecord& record);

    // Every record, oldest first. Damaged parameter text is logged and reads as no parameters.
    // `complete` (when given) is set to whether every row was read whole: false when the file is
    // damaged, reading stopped at a damaged page, or a row's parameters could not be read.
    std::vector<AnalyticsRecord> Records(bool* complete = nullptr) const;
    // The records, oldest first, as one JSON object per line:
    // {"seq":1,"time":1700000000.25,"kind":"custom","name":"store_opened","level":3,"params":{}}
    // ("name" only for custom events). `complete` as for Records.
    std::string DumpJsonLines(bool* complete = nullptr) const;
    // At most `limit` records with a seq above `afterSeq`, oldest first (a batch to send).
    std::vector<AnalyticsRecord> RecordsAfter(int64_t afterSeq, int limit, bool* complete = nullptr) const;
    // Deletes every record up to and including `seq` (a delivered batch); true when done.
    bool DeleteThrough(int64_t seq);
    // Deletes every record (what has not been sent, when the player withdraws consent).
    bool DeleteAll();
    // The largest seq ever handed out by this outbox (0 before the first report), also after
    // its record was delivered or dropped.
    int64_t LastSeq() const;
    // Facts kept with the reports (install id, delivery marks): the value of `key` or empty.
    std::string Meta(std::string_view key) const;
    bool SetMeta(std::string_view key, std::string_view value);

    // Number of rows held.
    int Count() const;
    // Maximum number of rows held.
    int Capacity() const;

    // True when records are saved to the file; false in memory.
    bool IsPersistent() const;
    // True when the file was found damaged (SQLite's quick check failed).
    bool IsDamaged() const;
    // Full path of the outbox file; empty for an in-memory outbox.
    const std::string& Path() const;

    // Kinds of records.
    static constexpr const char* LEVEL_STARTED = "level_started";
    static constexpr const char* LEVEL_COMPLETED = "level_completed";
    static constexpr const char* LEVEL_FAILED = "level_failed";
    static constexpr const char* CUSTOM = "custom";

private:
    explicit AnalyticsOutbox(std::unique_ptr<CappedLog> log);
    bool Report(const char* kind, std::string_view name, int levelNumber, const AnalyticsParams* params);

    std::unique_ptr<CappedLog> _log;
};

}  // namespace sdk
