/*
 * Answers ad requests from preset public fields and keeps a list of them. Showing and hiding go
 * through Record, while asking for availability leaves no entry.
 */
#include "sdk/ads/RecordingAdNetwork.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace sdk {

void RecordingAdNetwork::Record(std::string kind, std::string adUnit) {
    // Logged first, because the next line moves both strings away.
    engine::Log::Info("Ads: " + kind + (adUnit.empty() ? "" : " " + adUnit));
    _requests.push_back({std::move(kind), std::move(adUnit)});
}

bool RecordingAdNetwork::ShowInterstitial(const std::string& adUnit) {
    Record("interstitial", adUnit);
    return interstitialShown;
}

bool RecordingAdNetwork::IsRewardedAvailable(const std::string&) {
    return rewardedAvailable;
}

void RecordingAdNetwork::ShowRewarded(const std::string& adUnit,
                                      std::function<void(RewardedOutcome)> finished) {
    Record("rewarded", adUnit);
    // Runs inside the call, so a caller must have its own state ready before asking.
    if (finished) finished(rewardedOutcome);
}

void RecordingAdNetwork::ShowBanner(const std::string& adUnit) {
    Record("banner_show", adUnit);
}

void RecordingAdNetwork::HideBanner() {
    Record("banner_hide", "");
}

int RecordingAdNetwork::Count(const std::string& kind) const {
    return static_cast<int>(
        std::count_if(_requests.begin(), _requests.end(), [&](const Request& r) { return r.kind == kind; }));
}

}  // namespace sdk
