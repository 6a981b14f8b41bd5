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

#include "sdk/analytics/AnalyticsDelivery.h"
#include "sdk/analytics/AnalyticsOutbox.h"
#include "sdk/analytics/AnalyticsParams.h"
#include "sdk/analytics/RemoteConfig.h"

namespace sdk {

class Analytics {
public:
    // File of remote values looked for in the data folder when Open() is given no path.
    static constexpr const char* REMOTE_CONFIG_FILE_NAME = "remote_config.json";

    // Not open yet: reports go to an in-memory outbox and remote lookups give their defaults.
    explicit Analytics(int outboxCapacity = AnalyticsOutbox::DEFAULT_CAPACITY);
    ~Analytics();
    Analytics(const Analytics&) = delete;
    Analytics& operator=(const Analytics&) = delete;

    // Opens the outbox in `dataFolder` (created when missing) and loads the remote values from
    // `remoteConfigPath` (empty: `dataFolder`/remote_config.json; an http:// or https:// URL:
    // fetched, with the last good copy cached in `dataFolder`, RemoteConfigFetch.h). Calling it again
    // reopens. The outbox is durable unless `durability` says the folder is a scratch one.
    void Open(const std::string& dataFolder, const std::string& remoteConfigPath = {},
              engine::SaveDurability durability = engine::SaveDurability::Durable);
    // True after Open().
    bool IsOpen() const { return _open; }

    // Reports; `levelNumber` is 1-based (saved level index + 1).
    void LevelStarted(int levelNumber);
    void LevelCompleted(int levelNumber);
    void LevelFailed(int levelNumber);
    // A custom event with optional parameters (null: none).
    void CustomEvent(std::string_view name, int levelNumber, const AnalyticsParams* params = nullptr);

    // Delivery to a collector (AnalyticsDelivery). Starts sending the outbox's reports to `url`
    // from the next Pump() on; false (one error, nothing sent) when the URL is not an http(s)
    // URL. `client` null: the platform's HttpClient. Call after Open().
    bool StartDelivery(const std::string& url, const std::string& gameVersion,
                       std::unique_ptr<HttpClient> client = nullptr);
    // The player's consent to sharing usage data. Off: nothing is sent (reports are still kept
    // in the outbox for the player's own dump). `forgetUnsent`: the outbox is emptied, so what
    // was recorded before the change is never sent (the switch in the settings window turning
    // either way). On until told otherwise.
    void SetConsent(bool on, bool forgetUnsent);
    bool Consent() const { return _consent; }
    // One delivery step (each frame); cheap when there is nothing to do.
    void Pump();
    // Delivers what the outbox holds, waiting at most `seconds`, and stops at the first failure;
    // true when the outbox is empty (at exit, so the last reports of a run need not wait for
    // the next launch).
    bool FinishDelivery(double seconds);
    // The delivery, or null when none was started.
    const AnalyticsDelivery* Delivery() const { return _delivery.get(); }
    // The install id: random, made with the outbox file at first launch, sent with every report.
    const std::string& InstallId() const { return _installId; }

    // The remote configuration; valid for the life of this object.
    RemoteConfig& Remote() { return _remote; }
    // The current outbox; replaced by Open(), so do not keep the reference across it.
    AnalyticsOutbox& Outbox() { return *_outbox; }

private:
    void WarnIfNotOpen();
    void EnsureInstallId();

    int _capacity;
    std::unique_ptr<AnalyticsOutbox> _outbox;
    RemoteConfig _remote;
    std::unique_ptr<AnalyticsDelivery> _delivery;
    std::string _installId;
    bool _consent = true;
    bool _open = false;
    bool _warnedNotOpen = false;
};

}  // namespace sdk
