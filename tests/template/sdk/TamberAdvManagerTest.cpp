// TamberAdvManager: the level-end interstitial rule with its remote settings, rewarded
// advertisements that serve each listener once (also several in a row and one asked from a
// completion), the other outcomes, the development placeholder; and the rewarded-button guard.
#include "engine/assets/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "sdk/ads/RecordingAdNetwork.h"
#include "support/GameTestFixture.h"
#include "template/managers/GameController.h"
#include "template/sdk/RewardedAddButtonProtector.h"
#include "template/sdk/Services.h"
#include "template/sdk/TamberAdvManager.h"

namespace nestwork_test {
namespace {

using engine::LogLevel;
using TamberTemplate::Managers::GameController;
using TamberTemplate::SDK::RewardedAddButtonProtector;
using TamberTemplate::SDK::Services;
using TamberTemplate::SDK::TamberAdvManager;
using Behaviour = TamberAdvManager::EditorRewardedAddBehaviour;

// Builds the pair the advertisement rule needs, a game controller that knows the level and a
// manager that decides, and reads the outcome from the recording network. Remote settings have to
// be set before MakeAds, because the manager takes them over while it starts.
class AdManagerTest : public GameTest {
protected:
    // A game controller at `level` and an ad manager (configured before it wakes), started.
    TamberAdvManager* MakeAds(int level, const std::function<void(TamberAdvManager&)>& setup = {}) {
        // Saved before the controller is made, so that it starts at this level. Level 0 writes
        // nothing and leaves the key absent, as on a first run.
        if (level > 0) E().Prefs().SetInt(GameController::LevelSaveKey, level);
        Make<GameController>("Game");
        TamberAdvManager* ads = Make<TamberAdvManager>("Ads", setup);
        // One frame lets the new objects finish starting before a test uses them.
        E().StepFrames(1);
        return ads;
    }
    // The cast is to a reference, so it throws std::bad_cast if the installed network is not the
    // recording one, instead of handing out a null pointer.
    sdk::RecordingAdNetwork& Network() { return dynamic_cast<sdk::RecordingAdNetwork&>(Services::Ads()); }
};

// One row of the interstitial rule: the settings and the ended level go in, and whether an
// advertisement appears comes out.
struct RuleCase {
    const char* name;
    const char* remote;  // remote configuration
    int level;           // 0-based level that ends
    Behaviour behaviour;
    bool shown;
};
// GoogleTest finds this by argument lookup and prints the case's name in failures instead of its
// raw bytes.
void PrintTo(const RuleCase& c, std::ostream* os) {
    *os << c.name;
}

class InterstitialRule : public AdManagerTest, public ::testing::WithParamInterface<RuleCase> {};

// With start 3 and interval 2 the results fit a remainder counted from the start level: 3 - 3 = 0
// and 7 - 3 = 4 divide evenly and show, 4 - 3 = 1 does not. The defaults first show at level 2.
// The spelling of the remote keys is part of the contract and has to stay as it is here. The case
// names double as test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, InterstitialRule,
    ::testing::Values(
        RuleCase{"defaults_before_the_start_level", "{}", 1, Behaviour::Watch, false},
        RuleCase{"defaults_at_the_start_level", "{}", 2, Behaviour::Watch, true},
        RuleCase{"defaults_every_level_after", "{}", 7, Behaviour::Watch, true},
        RuleCase{"start_3_every_2_at_3", R"({"intersitital_start_level": 3, "interstitial_n_level": 2})", 3,
                 Behaviour::Watch, true},
        RuleCase{"start_3_every_2_at_4", R"({"intersitital_start_level": 3, "interstitial_n_level": 2})", 4,
                 Behaviour::Watch, false},
        RuleCase{"start_3_every_2_at_7", R"({"intersitital_start_level": 3, "interstitial_n_level": 2})", 7,
                 Behaviour::Watch, true},
        RuleCase{"switched_off_remotely", R"({"intersitital_start_level": -1, "interstitial_n_level": 1})", 9,
                 Behaviour::Watch, false},
        RuleCase{"ads_disabled_remotely", R"({"adv_enabled": false})", 5, Behaviour::Watch, false},
        RuleCase{"interval_0_counts_as_1", R"({"interstitial_n_level": 0})", 5, Behaviour::Watch, true},
        RuleCase{"negative_interval_counts_as_1", R"({"interstitial_n_level": -3})", 4, Behaviour::Watch,
                 true},
        RuleCase{"skip_behaviour", "{}", 5, Behaviour::Skip, false},
        RuleCase{"error_behaviour", "{}", 5, Behaviour::Error, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(InterstitialRule, DecidesFromTheLevelAndTheRemoteSettings) {
    const RuleCase& c = GetParam();
    SetRemote(c.remote);
    // The behaviour is set in the setup callback, so it is in place before the manager wakes.
    TamberAdvManager* ads = MakeAds(c.level, [&](TamberAdvManager& a) { a.EditorBehaviour = c.behaviour; });
    EXPECT_EQ(ads->TryToShowLevelEndInterstitial(), c.shown);
    // The return value and the network are checked separately, so a manager that reports an
    // advertisement without asking the network for one fails here.
    EXPECT_EQ(Network().Count("interstitial"), c.shown ? 1 : 0);
}

TEST_F(AdManagerTest, SwitchedOffAdvertisementsLogNothingAndTheSkipsAreExplained) {
    TamberAdvManager* ads = MakeAds(0, [](TamberAdvManager& a) { a.SetAdvEnabled(false); });
    // Start-up messages are dropped so that the empty log below speaks for the call alone.
    E().LogRecords().Clear();
    EXPECT_FALSE(ads->TryToShowLevelEndInterstitial());
    EXPECT_TRUE(E().LogRecords().Records().empty());

    // Switched on again at level 0, the request still fails, now because the level lies below the
    // start level, and this refusal is logged.
    ads->SetAdvEnabled(true);
    EXPECT_FALSE(ads->TryToShowLevelEndInterstitial());
    EXPECT_TRUE(
        Logged(LogLevel::Info,
               "<color=green>Skipping intersittial because level is not reaches to start point</color>"));
    // Level 3 with start 1 and the default interval is due, which shows that changes to the level
    // and the fields count at once, without a new manager.
    GameController::Instance()->SetLevel(3);
    ads->intersitital_start_level = 1;
    EXPECT_TRUE(ads->TryToShowLevelEndInterstitial());
    // Level 2 is past start 1, but 2 - 1 = 1 leaves a remainder with interval 2, so the interval
    // is what refuses.
    ads->interstitial_n_level = 2;
    GameController::Instance()->SetLevel(2);
    EXPECT_FALSE(ads->TryToShowLevelEndInterstitial());
    EXPECT_TRUE(
        Logged(LogLevel::Warning, "<color=green>Skipping interstitial because remainder is not 0</color>"));
}

TEST_F(AdManagerTest, RemoteValuesAreReadBeforeTheFirstFrame) {
    SetRemote(R"({"interstitial_mute_time": 12.5, "banner_active": false, "intersitital_start_level": 4})");
    TamberAdvManager* ads = MakeAds(0);
    EXPECT_FLOAT_EQ(ads->MuteInterstitialTimeAfterAdv, 12.5f);
    EXPECT_FALSE(ads->BannerActive);
    EXPECT_EQ(ads->intersitital_start_level, 4);
    EXPECT_TRUE(ads->AdvEnabled());
    // Outside development mode a banner is wanted unless remote configuration says otherwise.
    for (const bool development : {false, true}) {
        // A new engine for each mode, so nothing the manager or the settings held in the round
        // before carries over.
        StartEngine(development);
        SetRemote("{}");
        EXPECT_EQ(MakeAds(0)->BannerActive, !development)
            << (development ? "development mode" : "player build");
    }
}

TEST_F(AdManagerTest, TwoRewardedRequestsInARowEachRunOnlyTheirOwnActionOnce) {
    TamberAdvManager* ads = MakeAds(0);
    int first = 0, second = 0;
    // The listener is added before the request because the advertisement completes within
    // ShowRewarded: no frame is stepped in this test.
    ads->RewardedCompleted.AddListener([&] { ++first; });
    ads->ShowRewarded();
    ads->RewardedCompleted.AddListener([&] { ++second; });
    ads->ShowRewarded();
    // It would be 2 if the first listener were still attached when the second advertisement
    // completed.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(ads->RewardedCompleted.ListenerCount(), 0);
    EXPECT_EQ(Network().Count("rewarded"), 2);
    EXPECT_TRUE(ads->IsRewardedVideoAvailable());
}

TEST_F(AdManagerTest, ARequestMadeFromACompletionIsServedAfterItWithItsOwnListener) {
    TamberAdvManager* ads = MakeAds(0);
    std::vector<std::string> calls;
    ads->RewardedCompleted.AddListener([&] {
        calls.push_back("first");
        // This listener is added while the first completion is still being delivered. It must
        // survive the clearing that belongs to the first request, or the second advertisement
        // would reward nobody.
        ads->RewardedCompleted.AddListener([&] { calls.push_back("second"); });
        ads->ShowRewarded();
        calls.push_back("first done");
    });
    ads->ShowRewarded();
    // "first done" comes before "second": the inner request waits until the running callback has
    // returned instead of completing inside it. Code after a nested ShowRewarded can therefore not
    // count on the reward having been given.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first done", "second"}));
    EXPECT_EQ(Network().Count("rewarded"), 2);
    EXPECT_EQ(ads->RewardedCompleted.ListenerCount(), 0);
}

TEST_F(AdManagerTest, ASkippedOrFailedAdvertisementRewardsNothingAndClearsItsListeners) {
    for (const sdk::RewardedOutcome outcome : {sdk::RewardedOutcome::Skipped, sdk::RewardedOutcome::Failed}) {
        SCOPED_TRACE(sdk::RewardedOutcomeName(outcome));
        StartEngine();
        // The outcome is set while the test still owns the network, and the network is installed
        // before the manager is made.
        auto network = std::make_unique<sdk::RecordingAdNetwork>();
        network->rewardedOutcome = outcome;
        Services::SetAdNetwork(std::move(network));
        TamberAdvManager* ads = MakeAds(0);
        int rewarded = 0, skipped = 0, failed = 0;
        ads->RewardedCompleted.AddListener([&] { ++rewarded; });
        ads->RewardedSkipped.AddListener([&] { ++skipped; });
        ads->RewardedFailed.AddListener([&] { ++failed; });
        ads->ShowRewarded();
        EXPECT_EQ(rewarded, 0);
        EXPECT_EQ(skipped, outcome == sdk::RewardedOutcome::Skipped ? 1 : 0);
        EXPECT_EQ(failed, outcome == sdk::RewardedOutcome::Failed ? 1 : 0);
        // All three events are emptied, including those that were not raised. A completion
        // listener left behind by a skipped advertisement would otherwise be paid by the next one
        // watched.
        EXPECT_EQ(ads->RewardedCompleted.ListenerCount() + ads->RewardedSkipped.ListenerCount() +
                      ads->RewardedFailed.ListenerCount(),
                  0);
    }
}

TEST_F(AdManagerTest, InDevelopmentModeADueInterstitialShowsAPlaceholderForAMoment) {
    for (const bool development : {false, true}) {
        SCOPED_TRACE(development ? "development mode" : "player build");
        StartEngine(development);
        // The placeholder is a UI object, so the scene gets a canvas before the manager has to
        // show it.
        engine::GameObject* canvas = E().ActiveScene().CreateObject("Canvas");
        engine::ui::RectTransform::Ensure(*canvas);
        canvas->AddComponent<engine::ui::Canvas>();
        // Loaded anew in each round, since the asset database belongs to the engine just started.
        auto* placeholder = E().GetSystem<engine::AssetDatabase>().Load<engine::Template>(
            "templates/sdk/interstitial_placeholder.template.json");
        ASSERT_NE(placeholder, nullptr);
        TamberAdvManager* ads = MakeAds(5, [&](TamberAdvManager& a) {
            a.interstitialPlaceholder = placeholder;
            a.placeholderSeconds = 1.0f;
        });
        // Level 5 is past the default start, so the request succeeds in both modes; only the
        // placeholder depends on development mode.
        ASSERT_TRUE(ads->TryToShowLevelEndInterstitial());
        EXPECT_EQ(ads->ShownPlaceholder() != nullptr, development);
        E().StepFrames(30);
        EXPECT_EQ(ads->ShownPlaceholder() != nullptr, development) << "still there after half a second";
        // 30 frames are half a second, so 70 in all are about 1.17 s, past the 1.0 s the
        // placeholder lasts.
        E().StepFrames(40);
        EXPECT_EQ(ads->ShownPlaceholder(), nullptr);
        // Looks in the scene as well, so a manager that merely forgot its pointer and left the
        // object standing would fail.
        EXPECT_EQ(E().ActiveScene().Find("InterstitialPlaceholder(Clone)"), nullptr);
    }
}

// A rewarded button with the guard's overlay below it.
struct GuardedButton {
    // Null when the guard is built without a button. The scene owns all three objects, so the
    // pointers are dead once the guard has removed itself.
    engine::ui::Button* button = nullptr;
    RewardedAddButtonProtector* guard = nullptr;
    engine::ui::Image* overlay = nullptr;
};

class ButtonGuardTest : public AdManagerTest {
protected:
    // Builds a root with an optional button and a child holding the overlay and the guard, the
    // layout in which the guard looks to its parent for what it protects.
    GuardedButton MakeGuard(bool withButton, bool useMask = true) {
        GuardedButton g;
        engine::GameObject* root = E().ActiveScene().CreateObject("Watch");
        engine::ui::RectTransform::Ensure(*root);
        if (withButton) {
            root->AddComponent<engine::ui::Image>();
            g.button = root->AddComponent<engine::ui::Button>();
        }
        engine::GameObject* guard = E().ActiveScene().CreateObject("Guard", root);
        // Kept inactive while it is put together, so the guard does not wake before useMask and
        // checkPerFPS are set. SetActive(true) at the end wakes it with both in place.
        guard->SetActive(false);
        engine::ui::RectTransform::Ensure(*guard);
        g.overlay = guard->AddComponent<engine::ui::Image>();
        g.guard = guard->AddComponent<RewardedAddButtonProtector>();
        g.guard->useMask = useMask;
        // A check every 5 frames, the number behind the frame counts in the tests below.
        g.guard->checkPerFPS = 5;
        guard->SetActive(true);
        return g;
    }
};

TEST_F(ButtonGuardTest, TheOverlayStaysHiddenWhileARewardedAdvertisementIsAvailable) {
    MakeAds(0);
    GuardedButton g = MakeGuard(true);
    // No frame has been stepped since MakeGuard, so the guard set itself up during activation.
    EXPECT_TRUE(g.guard->initilazed);
    EXPECT_FALSE(g.overlay->IsEnabled());
    ASSERT_NE(g.guard->ownerMask.Get(), nullptr);
    // The mask sits on the button's own object, not on the guard's, and stays disabled as long as
    // there is nothing to cover.
    EXPECT_EQ(g.guard->ownerMask->gameObject(), g.button->gameObject());
    EXPECT_FALSE(g.guard->ownerMask->IsEnabled());
    // Twelve frames hold at least two checks, so the overlay stays hidden through repeated checks
    // and not just at the start.
    E().StepFrames(12);
    EXPECT_FALSE(g.overlay->IsEnabled());
    EXPECT_FALSE(g.guard->isActive);
}

TEST_F(ButtonGuardTest, WithoutAnAdvertisementTheOverlayShowsAtTheNextCheckAndGoesWhenOneIsBack) {
    MakeAds(0);
    auto& network = Network();
    GuardedButton g = MakeGuard(true);
    // Changed after the guard has woken, so it has to notice the loss by its periodic check.
    network.rewardedAvailable = false;
    E().StepFrames(3);
    EXPECT_FALSE(g.overlay->IsEnabled()) << "checked every checkPerFPS frames";
    // Three frames fall short of the first check; with five more, 8 in all, one has passed.
    E().StepFrames(5);
    EXPECT_TRUE(g.overlay->IsEnabled());
    EXPECT_TRUE(g.guard->ownerMask->IsEnabled());
    network.rewardedAvailable = true;
    // Seven frames are more than one interval of 5, so a check falls within them wherever the
    // count stands.
    E().StepFrames(7);
    EXPECT_FALSE(g.overlay->IsEnabled());
    EXPECT_FALSE(g.guard->ownerMask->IsEnabled());
    EXPECT_FALSE(g.guard->isActive);
}

TEST_F(ButtonGuardTest, AGuardWithoutMaskLeavesTheButtonsObjectAlone) {
    MakeAds(0);
    GuardedButton g = MakeGuard(true, /*useMask=*/false);
    EXPECT_TRUE(g.guard->initilazed);
    EXPECT_EQ(g.guard->ownerMask.Get(), nullptr);
    // The button's object is searched directly, because an empty ownerMask alone would not rule
    // out a mask that was added but not remembered.
    EXPECT_EQ(g.button->gameObject()->GetComponent<engine::ui::Mask>(), nullptr);
    EXPECT_FALSE(g.overlay->IsEnabled());
    Network().rewardedAvailable = false;
    E().StepFrames(8);
    EXPECT_TRUE(g.overlay->IsEnabled()) << "the overlay works without the mask";
    EXPECT_EQ(g.button->gameObject()->GetComponent<engine::ui::Mask>(), nullptr);
}

TEST_F(ButtonGuardTest, AGuardWithNothingToGuardRemovesItselfUnlessItNeedsNoMask) {
    MakeAds(0);
    MakeGuard(false);  // no button, and a mask to take
    // The removal is looked for after a frame, when the destroyed object has left the scene.
    E().StepFrames(1);
    EXPECT_EQ(E().ActiveScene().Find("Guard"), nullptr);
    // The first guard has to be gone by now: both are named "Guard", and Find could otherwise
    // return the old one.
    GuardedButton maskless = MakeGuard(false, false);
    E().StepFrames(1);
    EXPECT_NE(E().ActiveScene().Find("Guard"), nullptr);
    EXPECT_TRUE(maskless.guard->initilazed);
}

}  // namespace
}  // namespace nestwork_test
