/*
 * Joins a report outbox, the remote values and an optional delivery. Reports go straight into the
 * current outbox, and Pump() later hands that same outbox to the delivery, which reads batches
 * from it and deletes them once acknowledged. Open() swaps the in-memory outbox for the file one
 * and settles the install id; StartDelivery() copies that id into the delivery's settings, so
 * Open() has to come first. Consent gates sending, not recording.
 */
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
    : _capacity(outboxCapacity), _outbox(std::make_unique<AnalyticsOutbox>(outboxCapacity)) {}

namespace {

constexpr const char* INSTALL_ID_KEY = "install_id";

// Steady rather than wall time, so a change of the system clock cannot stretch or cut a backoff
// wait or the deadline in FinishDelivery().
double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// 128 random bits as 32 hex digits: no personal data, no hardware id.
std::string NewInstallId() {
    std::random_device device;
    std::string id;
    // Each draw is padded to 8 digits, so 4 draws give the 32 that EnsureInstallId() demands.
    // Unpadded, a draw of 0x1f would add just "1f", and the short id would be replaced at the next
    // launch.
    for (int i = 0; i < 4; ++i) id += fmt::format("{:08x}", static_cast<uint32_t>(device()));
    return id;
}

}  // namespace

Analytics::~Analytics() {
    // Holds up destruction for about 2 seconds at most; without consent it returns at once.
    if (_delivery) FinishDelivery(2.0);
}

void Analytics::EnsureInstallId() {
    _installId = _outbox->Meta(INSTALL_ID_KEY);
    // A missing id reads as empty and fails the length test, so first launch and a malformed
    // stored value take the same path to a new id.
    if (_installId.size() == 32 && _installId.find_first_not_of("0123456789abcdef") == std::string::npos)
        return;
    _installId = NewInstallId();
    _outbox->SetMeta(INSTALL_ID_KEY, _installId);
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
    if (_installId.empty()) EnsureInstallId();
    AnalyticsDelivery::Settings settings;
    settings.url = url;
    settings.installId = _installId;
    settings.gameVersion = gameVersion;
    _delivery = std::make_unique<AnalyticsDelivery>(std::move(settings),
                                                    client ? std::move(client) : HttpClient::Create());
    engine::Log::Info(fmt::format("Analytics reports are delivered to {}.", UrlOrigin(url)));
    return true;
}

void Analytics::SetConsent(bool on, bool forgetUnsent) {
    if (forgetUnsent) {
        // The answer of a transfer under way must not count or delete anything once its reports
        // are gone from the outbox.
        if (_delivery) _delivery->Abandon();
        _outbox->DeleteAll();
    }
    _consent = on;
}

void Analytics::Pump() {
    if (!_delivery) return;
    // Without consent only a transfer already under way is finished (and deletes nothing).
    if (!_consent && !_delivery->InFlight()) return;
    // Repeated on each step without consent, so an acknowledgement arriving now leaves the reports
    // in the outbox even when SetConsent() was called without forgetUnsent.
    if (!_consent) _delivery->Abandon();
    _delivery->Pump(*_outbox, SteadySeconds());
}

bool Analytics::FinishDelivery(double seconds) {
    if (!_delivery || !_consent) return _outbox->Count() == 0;
    const double deadline = SteadySeconds() + seconds;
    // One try at once even while waiting after a failure; the first failure from then on ends it.
    const bool wasFailing = _delivery->Failures() > 0;
    // With a transfer already under way there is no wait to cut short; its answer sets the next
    // attempt.
    if (!_delivery->InFlight()) _delivery->RetryNow();
    bool retried = false;
    while (SteadySeconds() < deadline) {
        if (!_delivery->InFlight()) {
            if (_outbox->Count() == 0) return true;
            // With 3 failures on entry, the first idle pass goes on to Pump() for one try, and the
            // idle pass after that try fails returns false. With 0 on entry, the first failure
            // ends the loop. A success resets the count, so further batches follow until the
            // outbox is empty.
            if (_delivery->Failures() > 0 && (!wasFailing || retried))
                return false;  // the next launch sends them
            retried = true;
        }
        _delivery->Pump(*_outbox, SteadySeconds());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return _outbox->Count() == 0;
}

void Analytics::Open(const std::string& dataFolder, const std::string& remoteConfigPath,
                     engine::SaveDurability durability) {
    auto opened = std::make_unique<AnalyticsOutbox>(dataFolder, _capacity, durability);
    // Only the first Open() copies. Append() keeps each record's time but gives it a new seq in
    // the file's own numbering. On a reopen, the replaced outbox's reports stay where they are.
    if (!_open) {
        // Reports made before the data folder was known join the file, in their order.
        for (const AnalyticsRecord& record : _outbox->Records()) opened->Append(record);
    }
    _outbox = std::move(opened);
    _open = true;
    // Must follow the swap: the id has to come from the outbox file, whose seq numbers it is
    // paired with.
    EnsureInstallId();
    // A path given by the caller names a file that must be there; the default one may be absent.
    if (RemoteConfigFetch::IsUrl(remoteConfigPath))
        RemoteConfigFetch::Load(_remote, remoteConfigPath, dataFolder);
    else if (remoteConfigPath.empty())
        _remote.LoadFile((std::filesystem::path(dataFolder) / REMOTE_CONFIG_FILE_NAME).string());
    else
        _remote.LoadFile(remoteConfigPath, /*required=*/true);
}

void Analytics::WarnIfNotOpen() {
    if (_open || _warnedNotOpen) return;
    _warnedNotOpen = true;
    engine::Log::Warning(
        "Analytics report before Analytics::Open(); it is kept in memory until Open(dataFolder) "
        "is called at startup.");
}

void Analytics::LevelStarted(int levelNumber) {
    WarnIfNotOpen();
    _outbox->LevelStarted(levelNumber);
}

void Analytics::LevelCompleted(int levelNumber) {
    WarnIfNotOpen();
    _outbox->LevelCompleted(levelNumber);
}

void Analytics::LevelFailed(int levelNumber) {
    WarnIfNotOpen();
    _outbox->LevelFailed(levelNumber);
}

void Analytics::CustomEvent(std::string_view name, int levelNumber, const AnalyticsParams* params) {
    WarnIfNotOpen();
    _outbox->CustomEvent(name, levelNumber, params);
}

}  // namespace sdk
