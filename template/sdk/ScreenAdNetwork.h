#pragma once
// ScreenAdNetwork: the advertisement network of this build (no real one is attached). It records
// and logs every request as sdk::RecordingAdNetwork does; a rewarded advertisement that would
// complete is shown to the player on the run's advert screen (UI::AdvertScreen) and reported
// completed only when the player closes it after its countdown. Without an advert screen in the
// scene (tests, tools) it completes at once, as the recording network does; skipped and failed
// outcomes are reported at once.
#include <functional>
#include <string>

#include "sdk/ads/RecordingAdNetwork.h"

namespace TamberTemplate::SDK {

class ScreenAdNetwork : public sdk::RecordingAdNetwork {
public:
    void ShowRewarded(const std::string& adUnit, std::function<void(sdk::RewardedOutcome)> finished) override;
};

}  // namespace TamberTemplate::SDK
