#pragma once
// Analytics: the analytics service of one run: the report outbox and the remote configuration.
//
//     analytics.Open(dataFolder);                 // at startup
//     analytics.LevelStarted(level + 1);
//     bool ads = analytics.Remote().GetBool("adv_enabled", true);
//
// Reports are fire-and-forget: nothing is returned and failures are only logged. Reports made
// before Open() are kept in memory (with one warning) and moved into the file outbox by Open(),
// so none is lost. The per-run storage of the engine holds one Analytics; main thread only.
#include <memory>
#include <string>
#include <string_view>

#include "sdk/analytics/AnalyticsOutbox.h"
#include "sdk/analytics/AnalyticsParams.h"
#include "sdk/analytics/RemoteConfig.h"

namespace sdk {

class Analytics {
public:
    // File of remote values looked for in the data folder when Open() is given no path.
    static constexpr const char* kRemoteConfigFileName = "remote_config.json";

    // Not open yet: reports go to an in-memory outbox and remote lookups give their defaults.
    explicit Analytics(int outboxCapacity = AnalyticsOutbox::kDefaultCapacity);
    ~Analytics();
    Analytics(const Analytics&) = delete;
    Analytics& operator=(const Analytics&) = delete;

    // Opens the outbox in `dataFolder` (created when missing) and loads the remote values from
    // `remoteConfigPath` (empty: `dataFolder`/remote_config.json). Calling it again reopens.
    // The outbox is durable unless `durability` says the folder is a scratch one.
    void Open(const std::string& dataFolder, const std::string& remoteConfigPath = {},
              engine::SaveDurability durability = engine::SaveDurability::Durable);
    // True after Open().
    bool IsOpen() const { return open_; }

    // Reports; `levelNumber` is 1-based (saved level index + 1).
    void LevelStarted(int levelNumber);
    void LevelCompleted(int levelNumber);
    void LevelFailed(int levelNumber);
    // A custom event with optional parameters (null: none).
    void CustomEvent(std::string_view name, int levelNumber, const AnalyticsParams* params = nullptr);

    // The remote configuration; valid for the life of this object.
    RemoteConfig& Remote() { return remote_; }
    // The current outbox; replaced by Open(), so do not keep the reference across it.
    AnalyticsOutbox& Outbox() { return *outbox_; }

private:
    void WarnIfNotOpen();

    int capacity_;
    std::unique_ptr<AnalyticsOutbox> outbox_;
    RemoteConfig remote_;
    bool open_ = false;
    bool warnedNotOpen_ = false;
};

}  // namespace sdk
