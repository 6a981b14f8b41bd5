#include "sdk/analytics/Analytics.h"

#include <filesystem>

#include "engine/core/Log.h"

namespace sdk {

Analytics::Analytics(int outboxCapacity)
    : capacity_(outboxCapacity), outbox_(std::make_unique<AnalyticsOutbox>(outboxCapacity)) {}

Analytics::~Analytics() = default;

void Analytics::Open(const std::string& dataFolder, const std::string& remoteConfigPath,
                     engine::SaveDurability durability) {
    auto opened = std::make_unique<AnalyticsOutbox>(dataFolder, capacity_, durability);
    if (!open_) {
        // Reports made before the data folder was known join the file, in their order.
        for (const AnalyticsRecord& record : outbox_->Records()) opened->Append(record);
    }
    outbox_ = std::move(opened);
    open_ = true;
    // A path given by the caller names a file that must be there; the default one may be absent.
    if (remoteConfigPath.empty())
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
