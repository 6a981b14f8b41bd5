#pragma once
// Services of one run that the game reaches without references: the analytics service with
// its remote configuration, and the social-network SDK, each opened on first use in the run's
// data folder, and the advertisement network (ScreenAdNetwork, the recording network that shows
// rewarded advertisements on the advert screen, unless another is set).
#include <memory>
#include <string>

#include "sdk/ads/AdNetwork.h"
#include "sdk/analytics/Analytics.h"
#include "sdk/social/SocialSdk.h"

namespace TamberTemplate::SDK {

class Services {
public:
    // The run's analytics service (opened in the engine's data folder on first use; the
    // remote-configuration file is the one set with SetRemoteConfigPath, or
    // remote_config.json in the data folder).
    static sdk::Analytics& Analytics();
    // Sets the remote-configuration file (or http(s) URL) for this run; takes effect on the next open.
    static void SetRemoteConfigPath(const std::string& path);
    // Sets the analytics collector's URL for this run (empty: reports stay on the device); takes
    // effect when the analytics service opens. Delivery follows the player's consent, saved in
    // the preferences by Managers::PlayerSettings (SHARE_USAGE_KEY; absent: on).
    static void SetCollectorUrl(const std::string& url);
    // The run's advertisement network: the one set with SetAdNetwork, else a
    // ScreenAdNetwork (a sdk::RecordingAdNetwork) made on first use.
    static sdk::AdNetwork& Ads();
    // Replaces the run's advertisement network (tests, a real network).
    static void SetAdNetwork(std::unique_ptr<sdk::AdNetwork> network);
    // The run's social-network SDK: a RecordingSocialSdk on the data folder unless one was set.
    static sdk::SocialSdk& Social();
    // Replaces the run's social SDK (tests, other backends); null goes back to the default.
    static void SetSocial(std::unique_ptr<sdk::SocialSdk> social);
};

}  // namespace TamberTemplate::SDK
