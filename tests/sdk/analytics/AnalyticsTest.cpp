// Analytics facade: reports before Open() are not lost, Open() reads the remote values of the
// data folder, and a reopened run sees the earlier run's reports.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/core/Engine.h"
#include "sdk/analytics/Analytics.h"
#include "support/TempFolder.h"

namespace sdk {
namespace {

namespace fs = std::filesystem;
using engine::LogLevel;

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::EngineOptions options;
        options.dataFolder = _dir.string();
        _engine.emplace(options);
    }
    void TearDown() override { _engine.reset(); }
    int Logged(LogLevel level, std::string_view text) { return _engine->LogRecords().Count(level, text); }
    std::vector<std::string> Kinds(Analytics& analytics) {
        std::vector<std::string> kinds;
        for (const auto& r : analytics.Outbox().Records()) kinds.push_back(r.name.empty() ? r.kind : r.name);
        return kinds;
    }

    nestwork_test::TempFolder _folder{"analytics"};
    fs::path _dir = _folder.Path();
    std::optional<engine::Engine> _engine;
};

TEST_F(AnalyticsTest, ReportsBeforeOpenMoveIntoTheFileInOrder) {
    std::ofstream(_dir / Analytics::REMOTE_CONFIG_FILE_NAME) << R"({"adv_enabled": "false"})";
    {
        Analytics analytics;
        EXPECT_TRUE(analytics.Remote().GetBool("adv_enabled", true));  // nothing loaded yet
        analytics.LevelStarted(1);
        analytics.LevelFailed(1);
        EXPECT_EQ(Logged(LogLevel::Warning, "before Analytics::Open"), 1);

        analytics.Open(_dir.string());
        EXPECT_TRUE(analytics.IsOpen());
        EXPECT_TRUE(analytics.Outbox().IsPersistent());
        EXPECT_FALSE(analytics.Remote().GetBool("adv_enabled", true));
        AnalyticsParams params;
        analytics.CustomEvent("head_is_bought", 1, &params.Add("key", "dog"));
        analytics.LevelCompleted(1);
        EXPECT_EQ(Logged(LogLevel::Warning, "before Analytics::Open"), 1);
    }
    Analytics next;
    next.Open(_dir.string());
    EXPECT_EQ(Kinds(next), (std::vector<std::string>{"level_started", "level_failed", "head_is_bought",
                                                     "level_completed"}));
    EXPECT_EQ(next.Outbox().Records()[2].params.at("key"), "dog");
}

// The default file in the data folder may be absent (information); a file the caller named must
// be there (an error), so a mistyped path is not silently ignored.
TEST_F(AnalyticsTest, MissingRemoteFileIsInformationUnlessItWasNamed) {
    Analytics analytics;
    analytics.Open(_dir.string());
    EXPECT_EQ(Logged(LogLevel::Info, Analytics::REMOTE_CONFIG_FILE_NAME), 1);
    analytics.Open(_dir.string(), (_dir / "nowhere.json").string());
    EXPECT_EQ(analytics.Remote().GetInt("intersitital_start_level", 2), 2);
    EXPECT_EQ(Logged(LogLevel::Info, "nowhere.json"), 0);
    EXPECT_EQ(Logged(LogLevel::Error, "nowhere.json"), 1);
    EXPECT_EQ(Logged(LogLevel::Warning, ""), 0);
}

}  // namespace
}  // namespace sdk
