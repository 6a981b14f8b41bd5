#pragma once
// RecordingAdNetwork: the advertisement network of this build, where no real one is attached.
// Every request is recorded (Requests(), for tests and tools) and logged at info level as
// "Ads: <kind> <ad unit>"; nothing is drawn. Interstitials count as shown, rewarded
// advertisements are available and complete at once with `rewardedOutcome`.
#include <string>
#include <vector>

#include "sdk/ads/AdNetwork.h"

namespace sdk {

class RecordingAdNetwork : public AdNetwork {
public:
    // One request made to the network.
    struct Request {
        std::string kind;    // "interstitial", "rewarded", "banner_show", "banner_hide"
        std::string adUnit;  // empty for banner_hide
    };

    bool interstitialShown = true;                                 // the answer of ShowInterstitial
    bool rewardedAvailable = true;                                 // the answer of IsRewardedAvailable
    RewardedOutcome rewardedOutcome = RewardedOutcome::Completed;  // how rewarded ones end

    bool ShowInterstitial(const std::string& adUnit) override;
    bool IsRewardedAvailable(const std::string& adUnit) override;
    // Records the request and calls `finished` with rewardedOutcome before returning.
    void ShowRewarded(const std::string& adUnit, std::function<void(RewardedOutcome)> finished) override;
    void ShowBanner(const std::string& adUnit) override;
    void HideBanner() override;

    // The requests so far, oldest first.
    const std::vector<Request>& Requests() const { return _requests; }
    // How many requests of a kind were made.
    int Count(const std::string& kind) const;

private:
    void Record(std::string kind, std::string adUnit);

    std::vector<Request> _requests;
};

}  // namespace sdk
