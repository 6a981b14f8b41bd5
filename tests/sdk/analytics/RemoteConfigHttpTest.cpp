// Remote configuration over HTTP against a loopback server (the real libcurl client): a changed
// value is applied, 304 keeps the saved copy, a server that is down or answers a broken body
// leaves the last good copy in force, and without any copy every value takes its default.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/core/Engine.h"
#include "sdk/analytics/Analytics.h"
#include "sdk/analytics/RemoteConfigFetch.h"
#include "support/LoopbackHttpServer.h"
#include "support/TempFolder.h"

namespace sdk {
namespace {

using nestwork_test::HttpReply;
using nestwork_test::HttpSeen;
using nestwork_test::LoopbackHttpServer;

// A configuration service: serves `body` under ETag `etag`, 304 when the client has it.
struct ConfigService {
    std::string body = R"({"interstitial_n_level": 3})";
    std::string etag = "\"v1\"";
    bool broken = false;  // answers 200 with a body cut short instead
    HttpReply Answer(const HttpSeen& seen) const {
        // The text stops inside a key, so it cannot parse although the status is 200. Its 9
        // differs from the good body's 3, so a test would notice if part of it were used.
        if (broken) return {200, R"({"interstitial_n_level": 9, "adv)", {}};
        // The key must be lower case because the loopback server lower-cases header names before
        // storing them.
        const auto it = seen.headers.find("if-none-match");
        if (it != seen.headers.end() && it->second == etag) return {304, "", {{"ETag", etag}}};
        return {200, body, {{"ETag", etag}, {"Content-Type", "application/json"}}};
    }
};

class RemoteConfigHttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::EngineOptions options;
        options.dataFolder = _folder.String();
        // Warnings() dereferences _engine, so it has to be filled before a test body runs.
        _engine.emplace(options);
    }
    // Each call uses the same folder, so the copy one load saves is what the next load finds.
    RemoteConfigSource Load(const std::string& url) {
        return RemoteConfigFetch::Load(_remote, url, _folder.String(), /*timeoutSeconds=*/2.0);
    }
    int Warnings(std::string_view text) {
        return _engine->LogRecords().Count(engine::LogLevel::Warning, text);
    }

    // Declared before _engine: members are destroyed in reverse order, so the engine goes before
    // its data folder object.
    nestwork_test::TempFolder _folder{"remote_http"};
    std::optional<engine::Engine> _engine;
    RemoteConfig _remote;
    ConfigService _service;
};

TEST_F(RemoteConfigHttpTest, ChangedValuesApplyAndAnUnchangedCopyIsAnsweredNotModified) {
    // The handler runs on the server's thread and reads _service through this, so the test changes
    // _service only between loads, once the earlier answer has arrived.
    LoopbackHttpServer server([this](const HttpSeen& seen) { return _service.Answer(seen); });
    const std::string url = server.Url("/config.json");
    EXPECT_EQ(Load(url), RemoteConfigSource::Fetched);
    EXPECT_EQ(_remote.GetInt("interstitial_n_level", 1), 3);
    EXPECT_TRUE(std::filesystem::exists(_folder / RemoteConfigFetch::CACHE_FILE_NAME));

    EXPECT_EQ(Load(url), RemoteConfigSource::NotModified);
    EXPECT_EQ(_remote.GetInt("interstitial_n_level", 1), 3);
    // ASSERT, because the lines below index both entries.
    ASSERT_EQ(server.Seen().size(), 2u);
    EXPECT_EQ(server.Seen()[0].headers.count("if-none-match"), 0u);
    EXPECT_EQ(server.Seen()[1].headers.at("if-none-match"), "\"v1\"");

    // Body and ETag have to change together. With the tag left at "v1" the service would answer
    // 304 and the value would stay 3.
    _service.body = R"({"interstitial_n_level": 5, "adv_enabled": false})";
    _service.etag = "\"v2\"";
    EXPECT_EQ(Load(url), RemoteConfigSource::Fetched);
    EXPECT_EQ(_remote.GetInt("interstitial_n_level", 1), 5);
    EXPECT_FALSE(_remote.GetBool("adv_enabled", true));
    EXPECT_EQ(Warnings("remote configuration"), 0);
}

TEST_F(RemoteConfigHttpTest, AServerThatIsDownOrAnswersABrokenBodyLeavesTheLastGoodCopy) {
    std::string url;
    {
        // The inner scope ends the server while url lives on, so the last load goes to a port that
        // has been closed.
        LoopbackHttpServer server([this](const HttpSeen& seen) { return _service.Answer(seen); });
        url = server.Url("/config.json");
        ASSERT_EQ(Load(url), RemoteConfigSource::Fetched);
        _service.broken = true;
        EXPECT_EQ(Load(url), RemoteConfigSource::Cache);  // broken body
        EXPECT_EQ(_remote.GetInt("interstitial_n_level", 1), 3);
        EXPECT_EQ(Warnings("last good copy"), 1);
        // The broken body did not replace the copy: it still holds version 1 and its ETag.
        _service.broken = false;
        EXPECT_EQ(Load(url), RemoteConfigSource::NotModified);
    }
    EXPECT_EQ(Load(url), RemoteConfigSource::Cache);  // nobody listens on the port any more
    EXPECT_EQ(_remote.GetInt("interstitial_n_level", 1), 3);
    // The count runs over the whole test: one warning for the broken body and one for the closed
    // port, with none added by the 304 between them.
    EXPECT_EQ(Warnings("last good copy"), 2);
}

TEST_F(RemoteConfigHttpTest, WithoutACopyEveryFailureGivesTheDefaultsWithOneWarning) {
    struct Case {
        const char* what;
        HttpReply reply;
    };
    // The "[1, 2]" body is valid JSON whose top level is no object. The last case claims
    // "unchanged" to a client that holds nothing to fall back on.
    for (const Case& c : std::vector<Case>{{"500", {500, "oops", {}}},
                                           {"not an object", {200, "[1, 2]", {}}},
                                           {"not JSON", {200, "<html>", {}}},
                                           {"empty", {200, "", {}}},
                                           {"304 without a copy", {304, "", {}}}}) {
        // A fresh folder for each case, so no copy from another load can stand in for the
        // defaults.
        nestwork_test::TempFolder data{"remote_http_case"};
        LoopbackHttpServer server([&](const HttpSeen&) { return c.reply; });
        // The engine and its log are shared by all cases, so each one is measured against the
        // count before it.
        const int before = Warnings("takes its default");
        EXPECT_EQ(RemoteConfigFetch::Load(_remote, server.Url("/c"), data.String()),
                  RemoteConfigSource::Defaults)
            << c.what;
        EXPECT_EQ(_remote.Size(), 0u) << c.what;
        EXPECT_EQ(Warnings("takes its default"), before + 1) << c.what;
        EXPECT_FALSE(std::filesystem::exists(data / RemoteConfigFetch::CACHE_FILE_NAME)) << c.what;
    }
}

TEST_F(RemoteConfigHttpTest, ADamagedCopyIsNotUsed) {
    // The copy names the same address that is loaded below, so a different address cannot be the
    // reason it is refused. The text breaks off inside a key.
    std::ofstream(_folder / RemoteConfigFetch::CACHE_FILE_NAME) << R"({"url": "http://127.0.0.1:1/c", "val)";
    EXPECT_EQ(Load("http://127.0.0.1:1/c"), RemoteConfigSource::Defaults);
    EXPECT_EQ(Warnings("cache"), 1);
}

TEST_F(RemoteConfigHttpTest, AnalyticsOpenFetchesAUrlAndTheLookupsCheckTheValuesAsForAFile) {
    _service.body = R"({"interstitial_n_level": "many", "adv_enabled": "0"})";
    LoopbackHttpServer server([this](const HttpSeen& seen) { return _service.Answer(seen); });
    Analytics analytics;
    // The second argument is a URL here, where other callers may pass a file path.
    analytics.Open(_folder.String(), server.Url("/remote"));
    // The default is true, so false can only come from the text "0" that the service sent.
    EXPECT_FALSE(analytics.Remote().GetBool("adv_enabled", true));
    EXPECT_EQ(analytics.Remote().GetInt("interstitial_n_level", 1), 1);  // not a number: the default
    EXPECT_EQ(Warnings("cannot be read as an integer"), 1);
}

}  // namespace
}  // namespace sdk
