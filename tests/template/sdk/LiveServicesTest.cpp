// The live services' default URLs come from the settings asset when the run names none: the
// remote configuration is fetched from its remoteConfigUrl and the reports are delivered to its
// analyticsUrl, both here a loopback HTTP server.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/assets/AssetDatabase.h"
#include "support/GameTestFixture.h"
#include "support/LoopbackHttpServer.h"
#include "template/data/TamberSettings.h"
#include "template/sdk/Services.h"

namespace nestwork_test {
namespace {

using TamberTemplate::Data::TamberSettings;
using TamberTemplate::SDK::Services;

class LiveServicesTest : public GameTest {
protected:
    void UseSettings(const std::string& analyticsUrl, const std::string& remoteConfigUrl) {
        auto settings = std::make_unique<TamberSettings>();
        settings->analyticsUrl = analyticsUrl;
        settings->remoteConfigUrl = remoteConfigUrl;
        ASSERT_NE(E().GetSystem<engine::AssetDatabase>().Add(TamberSettings::ASSET_PATH, std::move(settings)),
                  nullptr);
    }
};

TEST_F(LiveServicesTest, TheSettingsAssetNamesTheCollectorAndTheRemoteConfiguration) {
    LoopbackHttpServer server([](const HttpSeen& seen) {
        if (seen.method == "GET")
            return HttpReply{200, R"({"interstitial_n_level": 4})", {{"ETag", "\"a\""}}};
        return HttpReply{200, "", {}};
    });
    UseSettings(server.Url("/collect"), server.Url("/remote.json"));
    sdk::Analytics& analytics = Services::Analytics();
    EXPECT_EQ(analytics.Remote().GetInt("interstitial_n_level", 1), 4);
    analytics.LevelStarted(1);
    for (int i = 0; i < 400 && analytics.Outbox().Count() > 0; ++i) {
        E().Step(1.0f / 60);  // the delivery's step runs at the end of each frame
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(analytics.Outbox().Count(), 0);
    bool posted = false;
    for (const HttpSeen& seen : server.Seen())
        posted = posted || (seen.method == "POST" && seen.target == "/collect" &&
                            seen.body.find("\"name\":\"level_started\"") != std::string::npos);
    EXPECT_TRUE(posted);
}

TEST_F(LiveServicesTest, TheCommandLineWinsAndARemoteConfigurationThatIsNoUrlIsRefused) {
    UseSettings("http://127.0.0.1:9/never", "remote.json");
    Services::SetCollectorUrl("http://127.0.0.1:8/named");  // as --analytics-url does
    Services::Analytics();
    EXPECT_TRUE(Logged(engine::LogLevel::Warning, "remoteConfigUrl is not an http:// or https:// URL"));
    ASSERT_NE(Services::Analytics().Delivery(), nullptr);
    EXPECT_EQ(Services::Analytics().Delivery()->GetSettings().url, "http://127.0.0.1:8/named");
}

}  // namespace
}  // namespace nestwork_test
