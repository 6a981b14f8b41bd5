// AnalyticsOutbox: reports kept across reopening and a killed process, the cap, the JSON-lines
// dump, misuse, and the in-memory fallback.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>

#include "engine/core/Engine.h"
#include "sdk/analytics/AnalyticsOutbox.h"
#include "support/TempFolder.h"

namespace sdk {
namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using Params = std::map<std::string, std::string>;

// Each test drives an AnalyticsOutbox in a temporary folder, reads back what it kept through
// Records(), Count() or DumpJsonLines(), and counts warnings and errors in the log of a live
// engine. A restart is played by letting one outbox go out of scope and building the next on the
// same folder. Two tests also reach the outbox's file through their own SQLite connection, to
// damage a row or to check integrity. The kill test forks a child that reports levels through a
// pipe, so the parent knows which calls had returned before the kill.
double Now() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

class AnalyticsOutboxTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::EngineOptions options;
        options.dataFolder = _dir.string();
        _engine.emplace(options);  // collects the log records the tests read
    }
    void TearDown() override { _engine.reset(); }
    int Logged(LogLevel level, std::string_view text) { return _engine->LogRecords().Count(level, text); }
    std::string RawQuery(const std::string& sql) {
        sqlite3* db = nullptr;
        std::string result;
        if (sqlite3_open((_dir / AnalyticsOutbox::FILE_NAME).c_str(), &db) == SQLITE_OK) {
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
                sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_text(stmt, 0))
                result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            sqlite3_finalize(stmt);
        }
        sqlite3_close(db);
        return result;
    }

    nestwork_test::TempFolder _folder{"outbox"};
    fs::path _dir = _folder.Path();
    std::optional<engine::Engine> _engine;
};

TEST_F(AnalyticsOutboxTest, ReportsAreKeptAcrossReopening) {
    const double before = Now();
    {
        AnalyticsOutbox outbox(_dir.string());
        ASSERT_TRUE(outbox.IsPersistent());
        AnalyticsParams params;
        params.Add("key", "dog_1").Add("quote", "it's \"x\"").Add("key", "dog_2");
        EXPECT_TRUE(outbox.LevelStarted(1));
        EXPECT_TRUE(outbox.LevelFailed(1));
        EXPECT_TRUE(outbox.LevelCompleted(2));
        EXPECT_TRUE(outbox.CustomEvent("head_is_bought", 2, &params));
        EXPECT_TRUE(outbox.CustomEvent("store_opened", 3));
    }
    const double after = Now();
    AnalyticsOutbox outbox(_dir.string());
    EXPECT_EQ(outbox.Count(), 5);
    const auto records = outbox.Records();
    ASSERT_EQ(records.size(), 5u);
    struct Expected {
        const char* kind;
        const char* name;
        int level;
        Params params;
    };
    const Expected expected[] = {
        {"level_started", "", 1, {}},
        {"level_failed", "", 1, {}},
        {"level_completed", "", 2, {}},
        {"custom", "head_is_bought", 2, {{"key", "dog_2"}, {"quote", "it's \"x\""}}},
        {"custom", "store_opened", 3, {}},
    };
    for (size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(records[i].seq, static_cast<int64_t>(i + 1));
        EXPECT_EQ(records[i].kind, expected[i].kind);
        EXPECT_EQ(records[i].name, expected[i].name);
        EXPECT_EQ(records[i].level, expected[i].level);
        EXPECT_EQ(records[i].params, expected[i].params);
        EXPECT_GE(records[i].time, before);
        EXPECT_LE(records[i].time, after);
        if (i > 0) {
            EXPECT_GE(records[i].time, records[i - 1].time);
        }
    }
    EXPECT_EQ(Logged(LogLevel::Warning, ""), 0);
    EXPECT_EQ(Logged(LogLevel::Error, ""), 0);
}

TEST_F(AnalyticsOutboxTest, CapDropsOldestWithOneWarningPerLifetime) {
    auto levels = [](const AnalyticsOutbox& outbox) {
        std::vector<std::pair<int64_t, int>> out;
        for (const auto& r : outbox.Records()) out.emplace_back(r.seq, r.level);
        return out;
    };
    {
        AnalyticsOutbox outbox(_dir.string(), 3);
        for (int level = 1; level <= 7; ++level) EXPECT_TRUE(outbox.LevelStarted(level));
        EXPECT_EQ(outbox.Count(), 3);
        EXPECT_EQ(levels(outbox), (std::vector<std::pair<int64_t, int>>{{5, 5}, {6, 6}, {7, 7}}));
        EXPECT_EQ(Logged(LogLevel::Warning, "maximum of 3 reports"), 1);
    }
    AnalyticsOutbox outbox(_dir.string(), 3);
    EXPECT_EQ(outbox.Count(), 3);
    EXPECT_TRUE(outbox.LevelStarted(8));
    // Seqs go on from the last one ever given, never reused after a drop.
    EXPECT_EQ(levels(outbox), (std::vector<std::pair<int64_t, int>>{{6, 6}, {7, 7}, {8, 8}}));
    EXPECT_EQ(Logged(LogLevel::Warning, "maximum of 3 reports"), 2);  // a new outbox warns again
}

TEST_F(AnalyticsOutboxTest, DumpIsOneJsonObjectPerLine) {
    AnalyticsOutbox outbox(_dir.string());
    auto add = [&](const char* kind, const char* name, int level, Params params) {
        AnalyticsRecord r;
        r.time = 1700000000.25;
        r.kind = kind;
        r.name = name;
        r.level = level;
        r.params = std::move(params);
        ASSERT_TRUE(outbox.Append(r));
    };
    add("level_started", "", 1, {});
    add("level_completed", "", 1, {});
    add("level_failed", "", 2, {});
    add("custom", "VEHICLE_TO_HOUSE", 2, {});
    add("custom", "tongue_is_bought", 3, {{"key", "cat \"7\"\n"}, {"b", "2"}});
    EXPECT_EQ(outbox.DumpJsonLines(),
              R"({"seq":1,"time":1700000000.25,"kind":"level_started","level":1,"params":{}}
{"seq":2,"time":1700000000.25,"kind":"level_completed","level":1,"params":{}}
{"seq":3,"time":1700000000.25,"kind":"level_failed","level":2,"params":{}}
{"seq":4,"time":1700000000.25,"kind":"custom","name":"VEHICLE_TO_HOUSE","level":2,"params":{}}
{"seq":5,"time":1700000000.25,"kind":"custom","name":"tongue_is_bought","level":3,"params":{"b":"2","key":"cat \"7\"\n"}}
)");
}

TEST_F(AnalyticsOutboxTest, MisuseIsLoggedAndDamagedParamsReadAsNone) {
    AnalyticsOutbox outbox(_dir.string());
    EXPECT_FALSE(outbox.CustomEvent("", 1));
    EXPECT_EQ(Logged(LogLevel::Error, "has no name"), 1);
    EXPECT_EQ(outbox.Count(), 0);

    // A level number below 1 is a caller's mistake, but the report is still kept.
    EXPECT_TRUE(outbox.LevelStarted(0));
    EXPECT_EQ(Logged(LogLevel::Warning, "level number 0"), 1);

    AnalyticsParams params;
    EXPECT_TRUE(outbox.CustomEvent("store_opened", 1, &params.Add("k", "v")));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((_dir / AnalyticsOutbox::FILE_NAME).c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "UPDATE outbox SET params = '{broken' WHERE seq = 2", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    const auto records = outbox.Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].name, "store_opened");
    EXPECT_TRUE(records[1].params.empty());
    EXPECT_EQ(Logged(LogLevel::Error, "damaged parameters"), 1);
}

TEST_F(AnalyticsOutboxTest, UnopenableFolderKeepsReportsInMemory) {
    std::ofstream(_dir / "blocker") << "a file where a folder should be";
    AnalyticsOutbox outbox((_dir / "blocker" / "data").string());
    EXPECT_FALSE(outbox.IsPersistent());
    EXPECT_EQ(Logged(LogLevel::Warning, (_dir / "blocker" / "data").string()), 1);
    EXPECT_TRUE(outbox.LevelStarted(4));
    ASSERT_EQ(outbox.Records().size(), 1u);
    EXPECT_EQ(outbox.Records()[0].level, 4);
}

// A child reports in a loop (with a small cap, so most writes also drop a row) and is killed at a
// random moment; every report whose call returned must be in the reopened outbox.
TEST_F(AnalyticsOutboxTest, ReturnedReportsSurviveSigkill) {
    constexpr int CAP = 20;
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    std::mt19937 rng(seed);

    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        alarm(60);
        AnalyticsOutbox outbox(_dir.string(), CAP);
        for (int32_t level = 1;; ++level) {
            if (!outbox.LevelStarted(level)) _exit(2);
            if (write(fds[1], &level, sizeof level) != sizeof level) _exit(4);
        }
    }
    close(fds[1]);
    const int killAfter = std::uniform_int_distribution<int>(1, 100)(rng);
    int32_t reported = 0, value = 0;
    while (reported < killAfter && read(fds[0], &value, sizeof value) == sizeof value) reported = value;
    usleep(std::uniform_int_distribution<useconds_t>(0, 3000)(rng));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited by itself with " << WEXITSTATUS(status);
    while (read(fds[0], &value, sizeof value) == sizeof value) reported = value;
    close(fds[0]);

    EXPECT_EQ(RawQuery("PRAGMA integrity_check"), "ok");
    AnalyticsOutbox outbox(_dir.string(), CAP);
    const auto records = outbox.Records();
    ASSERT_FALSE(records.empty());
    ASSERT_LE(records.size(), static_cast<size_t>(CAP));
    // The newest rows, contiguous, ending at or after the last reported one.
    const int last = records.back().level;
    EXPECT_GE(last, reported);
    EXPECT_EQ(records.size(), static_cast<size_t>(std::min(last, CAP)));
    for (size_t i = 0; i < records.size(); ++i)
        EXPECT_EQ(records[i].level, last - static_cast<int>(records.size() - 1 - i));
}

}  // namespace
}  // namespace sdk
