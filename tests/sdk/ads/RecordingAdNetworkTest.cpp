// RecordingAdNetwork: the stand-in network records every request in order and answers as set:
// rewarded advertisements end at once, exactly once, with the set outcome.
#include <gtest/gtest.h>

#include "sdk/ads/RecordingAdNetwork.h"

namespace sdk {
namespace {

TEST(RecordingAdNetworkTest, RecordsRequestsAndEndsEachRewardedOneOnceWithTheSetOutcome) {
    RecordingAdNetwork network;
    EXPECT_TRUE(network.ShowInterstitial("inter"));
    network.interstitialShown = false;
    EXPECT_FALSE(network.ShowInterstitial("inter"));
    network.ShowBanner("banner");
    network.HideBanner();
    std::vector<RewardedOutcome> outcomes;
    network.ShowRewarded("reward", [&](RewardedOutcome o) { outcomes.push_back(o); });
    network.rewardedOutcome = RewardedOutcome::Skipped;
    network.ShowRewarded("reward", [&](RewardedOutcome o) { outcomes.push_back(o); });
    network.ShowRewarded("reward", nullptr);  // nobody to tell: still recorded

    EXPECT_EQ(outcomes, (std::vector<RewardedOutcome>{RewardedOutcome::Completed, RewardedOutcome::Skipped}));
    ASSERT_EQ(network.Requests().size(), 7u);
    EXPECT_EQ(network.Requests()[2].kind, "banner_show");
    EXPECT_EQ(network.Requests()[2].adUnit, "banner");
    EXPECT_EQ(network.Requests()[3].kind, "banner_hide");
    EXPECT_EQ(network.Count("interstitial"), 2);
    EXPECT_EQ(network.Count("rewarded"), 3);
    EXPECT_TRUE(network.IsRewardedAvailable("reward"));
    network.rewardedAvailable = false;
    EXPECT_FALSE(network.IsRewardedAvailable("reward"));
    EXPECT_STREQ(RewardedOutcomeName(RewardedOutcome::Failed), "Failed");
}

}  // namespace
}  // namespace sdk
