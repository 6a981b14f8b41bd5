// Delivery of the outbox to a collector through a scripted HttpClient: reports leave the outbox
// only once acknowledged, failures back off within their bounds, the cap holds while offline,
// consent stops sending and forgets what was unsent, and the install id stays with the outbox.
#include <gtest/gtest.h>

#include <deque>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "engine/core/Engine.h"
#include "sdk/analytics/Analytics.h"
#include "sdk/analytics/AnalyticsDelivery.h"
#include "sdk/analytics/AnalyticsOutbox.h"
#include "sdk/net/HttpClient.h"
#include "support/TempFolder.h"

namespace sdk {
namespace {

// Records each request; answers the one in flight when the test says so.
struct ScriptedNetwork {
    std::vector<HttpRequest> requests;
    std::optional<HttpResponse> answer;  // given by the next Poll, then cleared
    bool busy = false;
};

class ScriptedClient final : public HttpClient {
public:
    explicit ScriptedClient(ScriptedNetwork& net) : _net(net) {}
    bool Start(HttpRequest request) override {
        if (_net.busy) return false;
        _net.busy = true;
        _net.requests.push_back(std::move(request));
        return true;
    }
    std::optional<HttpResponse> Poll() override {
        if (!_net.busy || !_net.answer) return std::nullopt;
        _net.busy = false;
        auto answer = std::move(_net.answer);
        _net.answer.reset();
        return answer;
    }
    bool Busy() const override { return _net.busy; }

private:
    ScriptedNetwork& _net;
};

HttpResponse Status(int status) {
    HttpResponse r;
    r.status = status;
    if (status == 0) r.error = "Couldn't connect to server";
    return r;
}

std::vector<int64_t> SeqsOf(const std::string& lines) {
    std::vector<int64_t> seqs;
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);)
        seqs.push_back(nlohmann::json::parse(line)["seq"].get<int64_t>());
    return seqs;
}

class DeliveryTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::EngineOptions options;
        options.dataFolder = _folder.Path().string();
        _engine.emplace(options);
    }
    AnalyticsDelivery MakeDelivery(int batchSize = 3) {
        AnalyticsDelivery::Settings s;
        s.url = "http://127.0.0.1:9/collect";
        s.installId = "0123456789abcdef0123456789abcdef";
        s.gameVersion = "1.2.3";
        s.batchSize = batchSize;
        return AnalyticsDelivery(s, std::make_unique<ScriptedClient>(_net), /*seed=*/7);
    }
    void Report(AnalyticsOutbox& outbox, int n) {
        for (int i = 0; i < n; ++i) outbox.LevelStarted(i + 1);
    }

    nestwork_test::TempFolder _folder{"delivery"};
    std::optional<engine::Engine> _engine;
    ScriptedNetwork _net;
};

TEST_F(DeliveryTest, ABatchLeavesTheOutboxOnlyOnceAcknowledgedAndTheNextFollowsAtOnce) {
    AnalyticsOutbox outbox(_folder.Path().string());
    Report(outbox, 5);
    AnalyticsDelivery delivery = MakeDelivery(3);
    delivery.Pump(outbox, 0.0);
    ASSERT_EQ(_net.requests.size(), 1u);
    EXPECT_EQ(_net.requests[0].method, "POST");
    EXPECT_EQ(SeqsOf(_net.requests[0].body), (std::vector<int64_t>{1, 2, 3}));
    for (int frame = 0; frame < 5; ++frame) delivery.Pump(outbox, 0.1 * frame);  // no answer yet
    EXPECT_EQ(outbox.Count(), 5);
    EXPECT_EQ(_net.requests.size(), 1u);

    _net.answer = Status(200);
    delivery.Pump(outbox, 1.0);
    EXPECT_EQ(outbox.Count(), 2);
    delivery.Pump(outbox, 1.0);
    ASSERT_EQ(_net.requests.size(), 2u);
    EXPECT_EQ(SeqsOf(_net.requests[1].body), (std::vector<int64_t>{4, 5}));
    _net.answer = Status(204);
    delivery.Pump(outbox, 1.0);
    EXPECT_EQ(outbox.Count(), 0);
    EXPECT_EQ(delivery.Delivered(), 5);
    EXPECT_EQ(outbox.LastSeq(), 5);  // seqs are never handed out again
    outbox.LevelCompleted(1);
    EXPECT_EQ(outbox.Records().front().seq, 6);
}

TEST_F(DeliveryTest, FailuresKeepTheReportsAndWaitLongerEachTimeThenEverythingArrives) {
    AnalyticsOutbox outbox(_folder.Path().string());
    Report(outbox, 4);
    AnalyticsDelivery delivery = MakeDelivery(10);
    double now = 0.0;
    delivery.Pump(outbox, now);
    std::vector<double> waits;
    for (const HttpResponse& failure :
         {Status(0), Status(500), Status(404), Status(0), Status(503), Status(0), Status(0), Status(0)}) {
        ASSERT_TRUE(delivery.InFlight());
        _net.answer = failure;
        delivery.Pump(outbox, now);
        EXPECT_EQ(outbox.Count(), 4);
        // No new attempt before the wait is over.
        const size_t sent = _net.requests.size();
        double wait = 0.0;
        while (!delivery.InFlight() && wait < 100.0) {
            wait += 0.05;
            delivery.Pump(outbox, now + wait);
        }
        EXPECT_EQ(_net.requests.size(), sent + 1);
        waits.push_back(wait);
        now += wait;
    }
    // Doubling with a jitter of half: never shorter than the one before, 0.5 s to 1 s at first,
    // never more than the cap of 60 s.
    EXPECT_GE(waits.front(), 0.5);
    EXPECT_LE(waits.front(), 1.05);
    for (size_t i = 1; i < waits.size(); ++i) EXPECT_GE(waits[i], waits[i - 1] - 0.05) << i;
    EXPECT_GE(waits.back(), 30.0);
    EXPECT_LE(waits.back(), 60.05);
    EXPECT_EQ(delivery.Failures(), 8);
    EXPECT_EQ(_engine->LogRecords().Count(engine::LogLevel::Warning, "cannot be delivered"), 1);
    _net.answer = Status(200);
    delivery.Pump(outbox, now);
    EXPECT_EQ(outbox.Count(), 0);
    EXPECT_EQ(delivery.Failures(), 0);
    EXPECT_EQ(_engine->LogRecords().Count(engine::LogLevel::Info, "again"), 1);
}

TEST(DeliveryBackoff, DoublesFromTheFirstWaitUpToTheCapWithJitterOfHalf) {
    struct Case {
        int failures;
        double random01, expected;
    };
    for (const Case& c : std::vector<Case>{{1, 0.0, 0.5},
                                           {1, 1.0, 1.0},
                                           {2, 1.0, 2.0},
                                           {3, 0.5, 3.0},
                                           {6, 1.0, 32.0},
                                           {7, 1.0, 60.0},
                                           {7, 0.0, 30.0},
                                           {1000, 1.0, 60.0}})
        EXPECT_DOUBLE_EQ(AnalyticsDelivery::Backoff(c.failures, 1.0, 60.0, c.random01), c.expected)
            << "failures " << c.failures << ", random " << c.random01;
}

TEST_F(DeliveryTest, EachLineCarriesInstallSeqNameLevelParametersVersionAndTime) {
    AnalyticsOutbox outbox(_folder.Path().string());
    outbox.LevelCompleted(4);
    AnalyticsParams params;
    outbox.CustomEvent("head_is_bought", 4, &params.Add("key", "dog_starry").Add("at", "store"));
    const std::string lines = AnalyticsDelivery::JsonLines(outbox.Records(), "abc", "1.2.3");
    std::istringstream in(lines);
    std::string first, second, third;
    std::getline(in, first);
    std::getline(in, second);
    EXPECT_FALSE(std::getline(in, third));
    const auto a = nlohmann::json::parse(first), b = nlohmann::json::parse(second);
    EXPECT_EQ(a["install"], "abc");
    EXPECT_EQ(a["seq"], 1);
    EXPECT_EQ(a["kind"], "level_completed");
    EXPECT_EQ(a["name"], "level_completed");  // the level reports are named by their kind
    EXPECT_EQ(a["level"], 4);
    EXPECT_EQ(a["param_keys"], nlohmann::json::array());
    EXPECT_EQ(a["version"], "1.2.3");
    EXPECT_GT(a["time"].get<double>(), 1.6e9);
    EXPECT_EQ(b["kind"], "custom");
    EXPECT_EQ(b["name"], "head_is_bought");
    EXPECT_EQ(b["param_keys"], (nlohmann::json{"at", "key"}));
    EXPECT_EQ(b["param_values"], (nlohmann::json{"store", "dog_starry"}));
}

TEST_F(DeliveryTest, WhileOfflineTheOutboxCapStillHoldsAndTheNewestAreSent) {
    AnalyticsOutbox outbox(_folder.Path().string(), /*capacity=*/5);
    AnalyticsDelivery delivery = MakeDelivery(100);
    double now = 0.0;
    for (int i = 0; i < 20; ++i) {
        outbox.LevelStarted(i + 1);
        delivery.Pump(outbox, now += 0.5);
        if (delivery.InFlight()) {
            _net.answer = Status(0);
            delivery.Pump(outbox, now);
        }
    }
    EXPECT_EQ(outbox.Count(), 5);
    while (!delivery.InFlight()) delivery.Pump(outbox, now += 1.0);
    EXPECT_EQ(SeqsOf(_net.requests.back().body), (std::vector<int64_t>{16, 17, 18, 19, 20}));
}

TEST_F(DeliveryTest, AnAnswerToAnAbandonedBatchDeletesNothing) {
    AnalyticsOutbox outbox(_folder.Path().string());
    Report(outbox, 2);
    AnalyticsDelivery delivery = MakeDelivery(10);
    delivery.Pump(outbox, 0.0);
    delivery.Abandon();
    outbox.DeleteAll();
    Report(outbox, 2);  // seqs 3 and 4, made after the batch of 1 and 2 left
    _net.answer = Status(200);
    delivery.Pump(outbox, 0.0);
    EXPECT_EQ(outbox.Count(), 2);
}

class AnalyticsConsentTest : public DeliveryTest {};

TEST_F(AnalyticsConsentTest, WithoutConsentNothingIsSentAndSwitchingEitherWayForgetsTheUnsent) {
    Analytics analytics;
    analytics.Open(_folder.Path().string());
    ASSERT_TRUE(
        analytics.StartDelivery("http://127.0.0.1:9/", "1.0", std::make_unique<ScriptedClient>(_net)));
    analytics.SetConsent(false, /*forgetUnsent=*/false);
    analytics.LevelStarted(1);
    for (int i = 0; i < 10; ++i) analytics.Pump();
    EXPECT_TRUE(_net.requests.empty());
    EXPECT_EQ(analytics.Outbox().Count(), 1);  // kept for the player's own dump

    analytics.SetConsent(true, /*forgetUnsent=*/true);  // what was made without consent is never sent
    EXPECT_EQ(analytics.Outbox().Count(), 0);
    analytics.LevelCompleted(1);
    analytics.Pump();
    ASSERT_EQ(_net.requests.size(), 1u);

    analytics.SetConsent(false, /*forgetUnsent=*/true);  // withdrawn while a batch is on its way
    EXPECT_EQ(analytics.Outbox().Count(), 0);
    analytics.LevelStarted(2);
    _net.answer = Status(200);
    analytics.Pump();
    for (int i = 0; i < 10; ++i) analytics.Pump();
    EXPECT_EQ(_net.requests.size(), 1u);
    EXPECT_EQ(analytics.Outbox().Count(), 1);
}

TEST_F(AnalyticsConsentTest, TheInstallIdIsMadeOnceAndKeptWithTheOutbox) {
    std::string first;
    {
        Analytics analytics;
        analytics.Open(_folder.Path().string());
        first = analytics.InstallId();
    }
    EXPECT_EQ(first.size(), 32u);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
    Analytics again;
    again.Open(_folder.Path().string());
    EXPECT_EQ(again.InstallId(), first);
    nestwork_test::TempFolder other{"delivery_other"};
    Analytics elsewhere;
    elsewhere.Open(other.Path().string());
    EXPECT_NE(elsewhere.InstallId(), first);
}

TEST_F(AnalyticsConsentTest, ABadCollectorUrlIsOneErrorAndNothingIsSent) {
    Analytics analytics;
    analytics.Open(_folder.Path().string());
    EXPECT_FALSE(
        analytics.StartDelivery("ftp://example.com/", "1.0", std::make_unique<ScriptedClient>(_net)));
    EXPECT_EQ(_engine->LogRecords().Count(engine::LogLevel::Error, "collector URL cannot be used"), 1);
    EXPECT_EQ(analytics.Delivery(), nullptr);
}

TEST(HttpUrl, OnlyPlainHttpAndHttpsUrlsWithoutCredentialsAreFetched) {
    struct Case {
        const char* url;
        const char* problem;  // part of the reason; empty: accepted
    };
    for (const Case& c : std::vector<Case>{
             {"http://127.0.0.1:8123/?query=INSERT%20INTO%20t", ""},
             {"https://collector.example.com/v1/events", ""},
             {"HTTP://localhost/", ""},
             {"http://[::1]:8080/x", ""},
             {"", "empty"},
             {"ftp://example.com/", "http://"},
             {"file:///etc/passwd", "http://"},
             {"example.com/collect", "http://"},
             {"http://user:secret@example.com/", "user name or password"},
             {"http:///path", "no host"},
             {"http://exa mple.com/", "space"},
             {"http://example.com/\n", "control"},
             {"http://example.com:0/", "port"},
             {"http://example.com:65536/", "port"},
             {"http://example.com:/", "port"},
             {"http://example.com:80x/", "port"},
             {"http://ex_ample.com/", "host"},
         }) {
        const std::string problem = CheckHttpUrl(c.url);
        if (std::string(c.problem).empty())
            EXPECT_EQ(problem, "") << c.url;
        else
            EXPECT_NE(problem.find(c.problem), std::string::npos) << c.url << ": " << problem;
    }
    EXPECT_EQ(UrlOrigin("http://127.0.0.1:8123/?query=secret"), "http://127.0.0.1:8123");
    EXPECT_EQ(UrlOrigin("https://a:b@host/x").find("b@"), std::string::npos);
}

}  // namespace
}  // namespace sdk
