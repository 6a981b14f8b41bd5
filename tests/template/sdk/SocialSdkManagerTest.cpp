// The social SDK manager: started with the app, one per run across scene loads, the game's time
// stopped while the SDK covers it, events sent only once the SDK is ready; and the analytics host.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "sdk/social/RecordingSocialSdk.h"
#include "support/GameTestFixture.h"
#include "template/sdk/OrvaneController.h"
#include "template/sdk/Services.h"
#include "template/sdk/SocialSdkManager.h"

namespace nestwork_test {
namespace {

using TamberTemplate::SDK::OrvaneController;
using TamberTemplate::SDK::Services;
using TamberTemplate::SDK::SocialSdkManager;

// Each test puts a recording SDK in place with UseSdk, then creates a manager, and the order
// matters: the manager initialises the installed SDK while it is being created, so an SDK swapped
// in afterwards would miss the "init" and "activate_app" records. What was sent is read back
// through Kinds() as short strings.
class SocialSdkManagerTest : public GameTest {
protected:
    // The run's SDK, replaced by one the test can steer (in memory).
    sdk::RecordingSocialSdk& UseSdk(int failInits = 0) {
        // failInits makes that many initialisations fail before one succeeds, so 1 fails the
        // manager's own attempt and lets the next through.
        auto social = std::make_unique<sdk::RecordingSocialSdk>();
        social->FailNextInits(failInits);
        // The raw pointer is taken before the move, because the unique_ptr is empty afterwards.
        // Services owns the SDK, so _sdk must not be used once another SDK replaces it.
        _sdk = social.get();
        Services::SetSocial(std::move(social));
        return *_sdk;
    }
    // Flattens each record to its kind, name and "label" parameter, leaving out absent parts: an
    // event gives "app_event level_won 3", an initialisation just "init".
    std::vector<std::string> Kinds() {
        std::vector<std::string> out;
        for (const auto& r : _sdk->Records())
            out.push_back(r.kind + (r.name.empty() ? "" : " " + r.name) +
                          (r.params.count("label") ? " " + r.params.at("label") : ""));
        return out;
    }
    // Loads build-list scene `index`, each scene holding an object with a SocialSdkManager.
    void LoadSceneWithManager(int index) {
        auto& scenes = E().SceneManager();
        // Entries are added only until the index exists, so a second call with a higher index
        // keeps the scenes of the first.
        while (scenes.SceneCountInBuildSettings() <= index)
            scenes.AddToBuildList("scene", [](engine::Scene& s, std::string&) {
                s.CreateObject("SDK")->AddComponent<SocialSdkManager>();
                return true;
            });
        std::string error;
        // A failed ASSERT returns from this helper only; the calling test runs on.
        ASSERT_TRUE(scenes.LoadSceneNow(index, &error)) << error;
    }
    // Not owned, and null until UseSdk has run.
    sdk::RecordingSocialSdk* _sdk = nullptr;
};

TEST_F(SocialSdkManagerTest, StartingUpInitialisesTheSdkAndActivatesTheApp) {
    UseSdk();
    Make<SocialSdkManager>("SDK");
    EXPECT_TRUE(_sdk->IsInitialized());
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"init", "activate_app"}));
    SocialSdkManager::SendSocialEvent("level_won", "3");
    EXPECT_EQ(Kinds().back(), "app_event level_won 3");
    EXPECT_EQ(_sdk->Records().back().params.at("header"), "level_won");
}

TEST_F(SocialSdkManagerTest, ASecondManagerInALaterSceneDestroysItsObjectAndTheFirstKeepsWorking) {
    UseSdk();
    LoadSceneWithManager(0);
    SocialSdkManager* first = SocialSdkManager::instance();
    ASSERT_NE(first, nullptr);
    // A Ref turns false when its object is destroyed, which the raw pointer could not show.
    engine::Ref<SocialSdkManager> firstRef = first;
    LoadSceneWithManager(1);
    // Frames run before the checks so that the second object's destruction has taken effect.
    E().StepFrames(2, 1.0f / 60);
    EXPECT_TRUE(firstRef) << "kept across the scene load";
    EXPECT_EQ(SocialSdkManager::instance(), first);
    EXPECT_EQ(E().FindObjectsOfType<SocialSdkManager>().size(), 1u);
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"init", "activate_app"}))
        << "the second did not start anything";
    SocialSdkManager::SendSocialEvent("still", "here");
    EXPECT_EQ(Kinds().back(), "app_event still here");
}

TEST_F(SocialSdkManagerTest, WhileTheSdkCoversTheGameItsTimeStandsStill) {
    sdk::RecordingSocialSdk& social = UseSdk();
    Make<SocialSdkManager>("SDK");
    // Ten frames of 0.1 s move the clock first, so the pause is tested on a running game.
    E().StepFrames(10, 0.1f);
    const double before = E().Time().time;
    social.SetCoveringGame(true);
    E().StepFrames(10, 0.1f);
    EXPECT_EQ(E().Time().timeScale, 0.0f);
    EXPECT_DOUBLE_EQ(E().Time().time, before);
    social.SetCoveringGame(false);
    E().StepFrames(10, 0.1f);
    EXPECT_EQ(E().Time().timeScale, 1.0f);
    // Ten frames of 0.1 s add 1.0 s again; the tolerance covers the rounding of the summed steps.
    EXPECT_NEAR(E().Time().time, before + 1.0, 1e-4);
}

TEST_F(SocialSdkManagerTest, AnEventBeforeTheSdkIsReadyIsLostAndStartsTheInitialisation) {
    UseSdk(/*failInits=*/1);
    Make<SocialSdkManager>("SDK");
    EXPECT_FALSE(_sdk->IsInitialized());
    EXPECT_TRUE(Logged(engine::LogLevel::Warning, "Social SDK: failed to initialise"));
    SocialSdkManager::SendSocialEvent("lost", "1");
    EXPECT_TRUE(_sdk->IsInitialized()) << "the send started the initialisation again";
    // The failed attempt is recorded as "init" too, and no "app_event" follows: the early event is
    // not queued for later.
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"init", "init", "activate_app"}));
    SocialSdkManager::SendSocialEvent("kept", "2");
    EXPECT_EQ(Kinds().back(), "app_event kept 2");
}

TEST_F(SocialSdkManagerTest, WithoutAManagerAnEarlyEventIsDroppedWithAWarning) {
    UseSdk();
    SocialSdkManager::SendSocialEvent("orphan", "x");
    // Even with an SDK installed, the send does not initialise it by itself; that takes a manager.
    EXPECT_TRUE(_sdk->Records().empty());
    EXPECT_TRUE(Logged(engine::LogLevel::Warning, "no manager in the scene to initialise the social SDK"));
}

TEST_F(SocialSdkManagerTest, TheRunsDefaultSdkRecordsIntoTheDataFolder) {
    Make<SocialSdkManager>("SDK");
    // UseSdk is not called here, so the run's own SDK is in use. A second recorder opened on the
    // same folder reads back what the first one wrote there.
    sdk::RecordingSocialSdk onDisk(_dir.string());
    ASSERT_EQ(onDisk.Records().size(), 2u);
    EXPECT_EQ(onDisk.Records()[1].kind, sdk::RecordingSocialSdk::ACTIVATE_APP);
}

TEST_F(SocialSdkManagerTest, TheAnalyticsHostIsOnePerRun) {
    auto* host = Make<OrvaneController>("Analytics");
    // Holds the object, not the component, to show that the whole duplicate object goes.
    engine::Ref<engine::GameObject> second = Make<OrvaneController>("Analytics2")->gameObject();
    E().StepFrames(1, 1.0f / 60);
    EXPECT_EQ(OrvaneController::Instance(), host);
    EXPECT_FALSE(second);
}

}  // namespace
}  // namespace nestwork_test
