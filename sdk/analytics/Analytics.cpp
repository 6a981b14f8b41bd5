#include "sdk/analytics/Analytics.h"

#include <fmt/format.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "engine/core/Log.h"
#include "sdk/analytics/RemoteConfigFetch.h"

namespace sdk {

Analytics::Analytics(int outboxCapacity)
    : capacity_(outboxCapacity), outbox_(std::make_unique<AnalyticsOutbox>(outboxCapacity)) {}

namespace {

constexpr const char* kInstallIdKey = "install_id";

double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// 128 random bits as 32 hex digits: no personal data, no hardware id.
std::string NewInstallId() {
    std::random_device device;
    std::string id;
    for (int i = 0; i < 4; ++i) id += fmt::format("{:08x}", static_cast<uint32_t>(device()));
    return id;
}

}  // namespace

Analytics::~Analytics() {
    if (delivery_) FinishDelivery(2.0);
}

void Analytics::EnsureInstallId() {
    installId_ = outbox_->Meta(kInstallIdKey);
    if (installId_.size() == 32 && installId_.find_first_not_of("0123456789abcdef") == std::string::npos)
        return;
    installId_ = NewInstallId();
    outbox_->SetMeta(kInstallIdKey, installId_);
}

bool Analytics::StartDelivery(const std::string& url, const std::string& gameVersion,
                              std::unique_ptr<HttpClient> client) {
    if (std::string why = CheckHttpUrl(url); !why.empty()) {
        engine::Log::Error(
            fmt::format("The analytics collector URL cannot be used: {}; reports stay in the outbox. Give an "
                        "http:// or https:// URL.",
                        why));
        return false;
    }
    if (installId_.empty()) EnsureInstallId();
    AnalyticsDelivery::Settings settings;
    settings.url = url;
    settings.installId = installId_;
    settings.gameVersion = gameVersion;
    delivery_ = std::make_unique<AnalyticsDelivery>(std::move(settings),
                                                    client ? std::move(client) : HttpClient::Create());
    engine::Log::Info(fmt::format("Analytics reports are delivered to {}.", UrlOrigin(url)));
    return true;
}

void Analytics::SetConsent(bool on, bool forgetUnsent) {
    if (forgetUnsent) {
        if (delivery_) delivery_->Abandon();
        outbox_->DeleteAll();
    }
    consent_ = on;
}

void Analytics::Pump() {
    if (!delivery_) return;
    // Without consent only a transfer already under way is finished (and deletes nothing).
    if (!consent_ && !delivery_->InFlight()) return;
    if (!consent_) delivery_->Abandon();
    delivery_->Pump(*outbox_, SteadySeconds());
}

bool Analytics::FinishDelivery(double seconds) {
    if (!delivery_ || !consent_) return outbox_->Count() == 0;
    const double deadline = SteadySeconds() + seconds;
    // One try at once even while waiting after a failure; the first failure from then on ends it.
    const bool wasFailing = delivery_->Failures() > 0;
    if (!delivery_->InFlight()) delivery_->RetryNow();
    bool retried = false;
    while (SteadySeconds() < deadline) {
        if (!delivery_->InFlight()) {
            if (outbox_->Count() == 0) return true;
            if (delivery_->Failures() > 0 && (!wasFailing || retried))
                return false;  // the next launch sends them
            retried = true;
        }
        delivery_->Pump(*outbox_, SteadySeconds());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return outbox_->Count() == 0;
}

void Analytics::Open(const std::string& dataFolder, const std::string& remoteConfigPath,
                     engine::SaveDurability durability) {
    auto opened = std::make_unique<AnalyticsOutbox>(dataFolder, capacity_, durability);
    if (!open_) {
        // Reports made before the data folder was known join the file, in their order.
        for (const AnalyticsRecord& record : outbox_->Records()) opened->Append(record);
    }
    outbox_ = std::move(opened);
    open_ = true;
    EnsureInstallId();
    // A path given by the caller names a file that must be there; the default one may be absent.
    if (RemoteConfigFetch::IsUrl(remoteConfigPath))
        RemoteConfigFetch::Load(remote_, remoteConfigPath, dataFolder);
    else if (remoteConfigPath.empty())
        remote_.LoadFile((std::filesystem::path(dataFolder) / kRemoteConfigFileName).string());
    else
        remote_.LoadFile(remoteConfigPath, /*required=*/true);
}

void Analytics::WarnIfNotOpen() {
    if (open_ || warnedNotOpen_) return;
    warnedNotOpen_ = true;
    engine::Log::Warning(
        "Analytics report before Analytics::Open(); it is kept in memory until Open(dataFolder) "
        "is called at startup.");
}

void Analytics::LevelStarted(int levelNumber) {
    WarnIfNotOpen();
    outbox_->LevelStarted(levelNumber);
}

void Analytics::LevelCompleted(int levelNumber) {
    WarnIfNotOpen();
    outbox_->LevelCompleted(levelNumber);
}

void Analytics::LevelFailed(int levelNumber) {
    WarnIfNotOpen();
    outbox_->LevelFailed(levelNumber);
}

void Analytics::CustomEvent(std::string_view name, int levelNumber, const AnalyticsParams* params) {
    WarnIfNotOpen();
    outbox_->CustomEvent(name, levelNumber, params);
}

}  // namespace sdk
