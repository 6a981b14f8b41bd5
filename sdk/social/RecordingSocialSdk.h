#pragma once
// RecordingSocialSdk: the social SDK of this project. No social network is attached: every call
// the game makes is appended to table `social_log` of `social.sqlite` in the run's data folder,
// durable (in the WAL and fsynced) before the call returns and kept across launches, so a test
// or `nestwork --social-dump` can read back what the game told the network and in which order.
//
// Initialisation completes at once (inside Init): it records INIT, becomes initialised and calls
// the init-complete callback; FailNextInits makes initialisations fail instead (for trying the
// game's failure path). ActivateApp and LogAppEvent before a successful Init are logged as
// warnings and not recorded, as the real network would drop them. SetCoveringGame records
// GAME_HIDDEN / GAME_SHOWN and calls the hide-game callback.
//
// The log holds at most `capacity` rows; beyond that the oldest go (one warning the first time).
// When the file cannot be opened the log runs in memory (one warning; see SqliteDatabase). The
// capped, durable table is a CappedLog (sdk/log/CappedLog.h).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/SaveDurability.h"
#include "sdk/social/SocialRecord.h"
#include "sdk/social/SocialSdk.h"

namespace sdk {

class CappedLog;

class RecordingSocialSdk : public SocialSdk {
public:
    static constexpr int DEFAULT_CAPACITY = 10000;
    static constexpr const char* FILE_NAME = "social.sqlite";
    // Kinds of records.
    static constexpr const char* INIT = "init";
    static constexpr const char* ACTIVATE_APP = "activate_app";
    static constexpr const char* APP_EVENT = "app_event";
    static constexpr const char* GAME_HIDDEN = "game_hidden";
    static constexpr const char* GAME_SHOWN = "game_shown";

    // Opens (creating) `dataFolder`/social.sqlite, keeping at most `capacity` (>= 1) rows;
    // durable unless `durability` says the folder is a scratch one.
    explicit RecordingSocialSdk(const std::string& dataFolder, int capacity = DEFAULT_CAPACITY,
                                engine::SaveDurability durability = engine::SaveDurability::Durable);
    // A log in memory only.
    explicit RecordingSocialSdk(int capacity = DEFAULT_CAPACITY);
    // The log file of `dataFolder`, opened for reading only (a private copy is read, so nothing
    // in the folder is created or changed); nullptr with a message when the folder or the file is
    // missing, is not what it should be, or cannot be read.
    static std::unique_ptr<RecordingSocialSdk> OpenForReading(const std::string& dataFolder, std::string& error);
    ~RecordingSocialSdk() override;
    RecordingSocialSdk(const RecordingSocialSdk&) = delete;
    RecordingSocialSdk& operator=(const RecordingSocialSdk&) = delete;

    bool IsInitialized() const override { return _initialized; }
    void Init(InitCompleteCallback onInitComplete, HideGameCallback onHideGame) override;
    void ActivateApp() override;
    void LogAppEvent(std::string_view name, std::optional<float> valueToSum,
                     const SocialParams& params) override;
    void SetCoveringGame(bool covering) override;

    // The next `count` initialisations fail (recorded as INIT with "result" = "failed").
    void FailNextInits(int count) { _failInits = count; }

    // Every record, oldest first. `complete` (when given) is set to whether every row was read
    // whole: false when the file is damaged, reading stopped at a damaged page, or a row's
    // parameters could not be read.
    std::vector<SocialRecord> Records(bool* complete = nullptr) const;
    // The records, oldest first, one JSON object a line:
    // {"seq":3,"time":1700000000.5,"kind":"app_event","name":"level","value":null,"params":{"label":"3"}}
    std::string DumpJsonLines(bool* complete = nullptr) const;
    // Rows held.
    int Count() const;
    // True when records are saved to the file; false in memory.
    bool IsPersistent() const;
    // Full path of the log file; empty for a log in memory.
    const std::string& Path() const;

private:
    explicit RecordingSocialSdk(std::unique_ptr<CappedLog> log);
    bool Append(std::string_view kind, std::string_view name, std::optional<float> valueToSum,
                const SocialParams& params);

    std::unique_ptr<CappedLog> _log;
    bool _initialized = false;
    int _failInits = 0;
    HideGameCallback _onHideGame;
};

}  // namespace sdk
