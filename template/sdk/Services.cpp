/*
 * Creates the services of one run on first request and keeps them in the current engine's storage.
 * Analytics() depends on order: the settings asset fills in missing addresses, the service opens,
 * the player's consent is applied, and then delivery may start with a pump that steps it at the
 * end of each frame. The collector and remote configuration setters only store text that this
 * opening reads, so they have to run before the first Analytics() call.
 */
#include "template/sdk/Services.h"

#include <filesystem>
#include <memory>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "sdk/ads/RecordingAdNetwork.h"
#include "sdk/analytics/RemoteConfigFetch.h"
#include "sdk/social/RecordingSocialSdk.h"
#include "template/data/TamberSettings.h"
#include "template/sdk/ScreenAdNetwork.h"
#include "template/managers/PlayerSettings.h"

namespace TamberTemplate::SDK {
namespace {
struct ServiceState {
    std::unique_ptr<sdk::Analytics> analytics;
    std::string remoteConfigPath;
    std::string collectorUrl;
    std::unique_ptr<sdk::AdNetwork> ads;
    std::unique_ptr<sdk::SocialSdk> social;
};

// Gives the analytics delivery its step at the end of every frame (cheap when idle: the transfer
// itself runs on the HTTP client's thread).
class AnalyticsDeliveryPump : public engine::System {
public:
    explicit AnalyticsDeliveryPump(engine::Engine& engine) : _engine(engine) {}
    void EndOfFrame() override {
        if (auto& analytics = _engine.Storage<ServiceState>().analytics) analytics->Pump();
    }

private:
    engine::Engine& _engine;
};

// The settings asset's default URLs for what the run did not name.
void ApplySettingsAsset(engine::Engine& e, ServiceState& s) {
    // The asset only fills gaps, so when the run has named both values it is not loaded at all.
    if (!s.collectorUrl.empty() && !s.remoteConfigPath.empty()) return;
    auto& db = e.GetSystem<engine::AssetDatabase>();
    const char* path = Data::TamberSettings::ASSET_PATH;
    std::error_code ec;
    // An asset that is neither in the database nor on disk is an ordinary case and passes without
    // a warning. The error_code overload keeps a file system error from throwing here.
    if (!db.Find(path) && !std::filesystem::exists(std::filesystem::path(db.Root()) / path, ec)) return;
    std::string error;
    const auto* settings = db.Load<Data::TamberSettings>(path, &error);
    if (!settings) {
        engine::Log::Warning(engine::Format(
            "The settings asset {} cannot be read ({}); the live services use no default URLs.", path,
            error));
        return;
    }
    if (s.collectorUrl.empty()) s.collectorUrl = settings->analyticsUrl;
    if (s.remoteConfigPath.empty() && !settings->remoteConfigUrl.empty()) {
        // The asset may name only a URL, whereas SetRemoteConfigPath also takes a file path.
        if (sdk::RemoteConfigFetch::IsUrl(settings->remoteConfigUrl))
            s.remoteConfigPath = settings->remoteConfigUrl;
        else
            engine::Log::Warning(
                "The settings asset's remoteConfigUrl is not an http:// or https:// URL; it is not used.");
    }
}

}  // namespace

sdk::Analytics& Services::Analytics() {
    engine::Engine& e = engine::Engine::Current();
    ServiceState& s = e.Storage<ServiceState>();
    if (!s.analytics) {
        ApplySettingsAsset(e, s);
        s.analytics = std::make_unique<sdk::Analytics>();
        s.analytics->Open(e.DataFolder(), s.remoteConfigPath, e.Options().saveDurability);
        // Unset means on; a value that is not 1 reads as off (as PlayerSettings reads it).
        engine::Preferences& prefs = e.Prefs();
        const char* key = Managers::PlayerSettings::SHARE_USAGE_KEY;
        // Consent is set before StartDelivery, so a saved refusal already holds when delivery
        // begins. An absent key or a stored 1 gives true; a stored 0 or 2 gives false.
        s.analytics->SetConsent(!prefs.HasKey(key) || prefs.GetInt(key, -1) == 1, /*forgetUnsent=*/false);
        if (!s.collectorUrl.empty()) {
            // The pump is requested only once delivery has started, so a run without a collector
            // does not ask for one.
            if (s.analytics->StartDelivery(s.collectorUrl, e.Application().version))
                e.GetSystem<AnalyticsDeliveryPump>();
        }
    }
    return *s.analytics;
}

void Services::SetCollectorUrl(const std::string& url) {
    engine::Engine::Current().Storage<ServiceState>().collectorUrl = url;
}

void Services::SetRemoteConfigPath(const std::string& path) {
    engine::Engine::Current().Storage<ServiceState>().remoteConfigPath = path;
}

sdk::AdNetwork& Services::Ads() {
    ServiceState& s = engine::Engine::Current().Storage<ServiceState>();
    if (!s.ads) s.ads = std::make_unique<ScreenAdNetwork>();
    return *s.ads;
}

// The previous network is destroyed here, so a reference from an earlier Ads() call must not be
// used afterwards. Passing null makes the next Ads() create the default again.
void Services::SetAdNetwork(std::unique_ptr<sdk::AdNetwork> network) {
    engine::Engine::Current().Storage<ServiceState>().ads = std::move(network);
}

sdk::SocialSdk& Services::Social() {
    engine::Engine& e = engine::Engine::Current();
    ServiceState& s = e.Storage<ServiceState>();
    if (!s.social)
        s.social = std::make_unique<sdk::RecordingSocialSdk>(
            e.DataFolder(), sdk::RecordingSocialSdk::DEFAULT_CAPACITY, e.Options().saveDurability);
    return *s.social;
}

// As with the ad network, references from earlier Social() calls end with the replaced object.
void Services::SetSocial(std::unique_ptr<sdk::SocialSdk> social) {
    engine::Engine::Current().Storage<ServiceState>().social = std::move(social);
}

}  // namespace TamberTemplate::SDK
