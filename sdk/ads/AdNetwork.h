#pragma once
// AdNetwork: the seam where an advertisement network plugs in. The game's ad manager
// (TamberTemplate::SDK::TamberAdvManager) decides when an advertisement is due and asks the
// network to show it; the network only shows and reports. No real network is attached in this
// build: the recording network (RecordingAdNetwork) stands in for one, and a real one would
// implement this interface with its ad units taken from settings.
//
// All calls and callbacks happen on the main thread. A network shows one advertisement at a
// time; the manager does not ask for a second rewarded one before the first has finished.
#include <functional>
#include <string>

namespace sdk {

// How a rewarded advertisement ended.
enum class RewardedOutcome { Completed, Skipped, Failed };

class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    // Shows a full-screen interstitial of `adUnit`; true when one was shown.
    virtual bool ShowInterstitial(const std::string& adUnit) = 0;
    // True when a rewarded advertisement of `adUnit` can be shown now.
    virtual bool IsRewardedAvailable(const std::string& adUnit) = 0;
    // Shows a rewarded advertisement of `adUnit`; `finished` is called exactly once with the
    // outcome, before this returns or later.
    virtual void ShowRewarded(const std::string& adUnit, std::function<void(RewardedOutcome)> finished) = 0;
    // Shows the banner of `adUnit` / takes it off the screen.
    virtual void ShowBanner(const std::string& adUnit) = 0;
    virtual void HideBanner() = 0;
};

// "Completed", "Skipped" or "Failed".
const char* RewardedOutcomeName(RewardedOutcome outcome);

}  // namespace sdk
