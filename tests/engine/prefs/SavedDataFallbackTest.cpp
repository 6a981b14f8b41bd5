// Saved data where the data folder or its files are not what they should be: a read-only folder
// keeps the saved values it promises (those only in the write-ahead log of a killed run too) with
// one message for the whole folder, a damaged file is kept aside and recovered into a new one, and
// an empty file is said to be empty.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>

#include "engine/core/Engine.h"
#include "engine/prefs/Preferences.h"
#include "sdk/analytics/AnalyticsOutbox.h"
#include "support/ReadOnlyFolder.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using nestwork_test::ReadOnlyFolder;
using nestwork_test::TempFolder;

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::set<std::string> Listing(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// Overwrites one page in the middle of a database file with noise, as a bad sector or a cut copy would.
void DamageMiddlePage(const fs::path& file) {
    std::string bytes = ReadBytes(file);
    const size_t page = 4096, pages = bytes.size() / page;
    ASSERT_GE(pages, 4u) << "too small a file to damage in the middle";
    for (size_t i = 0; i < page; ++i) bytes[(pages / 2) * page + i] = static_cast<char>(0xA5 ^ (i * 7));
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

class SavedDataFallbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineOptions options;
        options.dataFolder = dir.String();
        engine.emplace(options);  // collects the log records the tests read
    }
    int Logged(LogLevel level, std::string_view text) { return engine->LogRecords().Count(level, text); }

    TempFolder dir{"saved_data"};
    std::optional<Engine> engine;
};

TEST_F(SavedDataFallbackTest, AReadOnlyFolderKeepsTheSavedValuesWithOneMessage) {
    for (bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "after a killed run (values in the log only)" : "after a clean exit");
        TempFolder data("read_only_data");
        if (killed) {
            // A child saves and dies without closing: its last writes are only in the write-ahead log.
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                Preferences prefs(data.String());
                prefs.SetInt("game_level", 4);
                prefs.SetString("unlocked_items", "dog_1");
                sdk::AnalyticsOutbox(data.String()).LevelStarted(5);
                ::_exit(prefs.IsPersistent() ? 0 : 1);
            }
            int status = 0;
            ::waitpid(child, &status, 0);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            ASSERT_TRUE(fs::exists(data / "prefs.sqlite-wal"));
        } else {
            Preferences prefs(data.String());
            prefs.SetInt("game_level", 4);
            prefs.SetString("unlocked_items", "dog_1");
            sdk::AnalyticsOutbox(data.String()).LevelStarted(5);
        }
        const std::set<std::string> before = Listing(data.Path());
        const std::string fileBefore = ReadBytes(data / "prefs.sqlite");
        {
            ReadOnlyFolder readOnly(data.Path());
            if (!readOnly.Ok()) GTEST_SKIP() << "cannot make a folder read-only here";
            engine->LogRecords().Clear();
            Preferences prefs(data.String());
            sdk::AnalyticsOutbox outbox(data.String());
            EXPECT_FALSE(prefs.IsPersistent());
            EXPECT_EQ(prefs.GetInt("game_level", 0), 4);  // not level 1 again
            EXPECT_EQ(prefs.GetString("unlocked_items"), "dog_1");
            ASSERT_EQ(outbox.Records().size(), 1u);
            EXPECT_EQ(outbox.Records()[0].level, 5);
            // One message for the folder, naming it and the fix; none per database.
            EXPECT_EQ(Logged(LogLevel::Warning, ""), 1);
            EXPECT_EQ(Logged(LogLevel::Warning, "is read-only"), 1);
            EXPECT_EQ(Logged(LogLevel::Error, ""), 0);
            // The run goes on in memory.
            EXPECT_TRUE(prefs.SetInt("game_level", 5));
            EXPECT_EQ(prefs.GetInt("game_level", 0), 5);
        }
        EXPECT_EQ(Listing(data.Path()), before);  // nothing created beside the files
        EXPECT_EQ(ReadBytes(data / "prefs.sqlite"), fileBefore);
        Preferences again(data.String());  // writable again: what was saved is all there
        EXPECT_TRUE(again.IsPersistent());
        EXPECT_EQ(again.GetInt("game_level", 0), 4);
    }
}

TEST_F(SavedDataFallbackTest, ADataFolderThatIsAFileIsOneMessage) {
    std::ofstream(dir / "data") << "a file where the data folder should be";
    Preferences prefs((dir / "data").string());
    sdk::AnalyticsOutbox outbox((dir / "data").string());
    EXPECT_FALSE(prefs.IsPersistent());
    EXPECT_FALSE(outbox.IsPersistent());
    EXPECT_EQ(Logged(LogLevel::Warning, ""), 1);
    EXPECT_EQ(Logged(LogLevel::Warning, "is a file, not a folder"), 1);
    EXPECT_TRUE(prefs.SetInt("game_level", 2));
    EXPECT_TRUE(outbox.LevelStarted(3));
}

TEST_F(SavedDataFallbackTest, ADamagedFileIsKeptAsideAndTheRunGoesOnWithWhatItHeld) {
    {
        Preferences prefs(dir.String());
        for (int i = 0; i < 120; ++i) prefs.SetString("key" + std::to_string(i), std::string(250, 'x'));
        prefs.SetInt("game_level", 7);
    }
    DamageMiddlePage(dir / Preferences::FILE_NAME);
    const std::string damaged = ReadBytes(dir / Preferences::FILE_NAME);
    std::string aside;
    {
        Preferences prefs(dir.String());
        EXPECT_TRUE(prefs.IsPersistent());
        EXPECT_EQ(Logged(LogLevel::Error, "was damaged"), 1);
        EXPECT_EQ(Logged(LogLevel::Error, (dir / Preferences::FILE_NAME).string()), 1);
        EXPECT_EQ(prefs.GetInt("game_level", 0), 7);  // on a page of its own, away from the damage
        EXPECT_TRUE(prefs.SetInt("game_level", 8));
        for (const std::string& name : Listing(dir.Path()))
            if (name.rfind("prefs.sqlite.damaged-", 0) == 0) aside = name;
    }
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(ReadBytes(dir / aside), damaged);  // kept exactly as it was
    EXPECT_EQ(Preferences(dir.String()).GetInt("game_level", 0), 8);
}

TEST_F(SavedDataFallbackTest, AnEmptyFileIsSaidToBeEmpty) {
    std::ofstream(dir / Preferences::FILE_NAME).flush();
    Preferences prefs(dir.String());
    EXPECT_TRUE(prefs.IsPersistent());
    EXPECT_EQ(Logged(LogLevel::Warning, "is empty"), 1);
    EXPECT_EQ(prefs.GetInt("game_level", 0), 0);
    EXPECT_TRUE(prefs.SetInt("game_level", 1));
    Preferences again(dir.String());  // a real file now: no word
    EXPECT_EQ(Logged(LogLevel::Warning, "is empty"), 1);
}

TEST_F(SavedDataFallbackTest, ReadingTheOutboxForADumpCreatesAndChangesNothing) {
    std::string error;
    EXPECT_EQ(sdk::AnalyticsOutbox::OpenForReading((dir / "missing").string(), error), nullptr);
    EXPECT_NE(error.find("no data folder"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(dir / "missing"));
    fs::create_directories(dir / "empty");
    EXPECT_EQ(sdk::AnalyticsOutbox::OpenForReading((dir / "empty").string(), error), nullptr);
    EXPECT_NE(error.find("no analytics outbox file"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_empty(dir / "empty"));
    std::ofstream(dir / "file") << "x";
    EXPECT_EQ(sdk::AnalyticsOutbox::OpenForReading((dir / "file").string(), error), nullptr);
    EXPECT_NE(error.find("is a file, not a folder"), std::string::npos) << error;

    {
        sdk::AnalyticsOutbox outbox(dir.String());
        for (int i = 1; i <= 3; ++i) outbox.LevelStarted(i);
    }
    const std::set<std::string> before = Listing(dir.Path());
    const auto reading = sdk::AnalyticsOutbox::OpenForReading(dir.String(), error);
    ASSERT_NE(reading, nullptr) << error;
    bool complete = false;
    EXPECT_EQ(reading->Records(&complete).size(), 3u);
    EXPECT_TRUE(complete);
    EXPECT_EQ(Listing(dir.Path()), before);
}

TEST_F(SavedDataFallbackTest, DamageInTheMiddleOfTheOutboxIsReportedAndReadsIncomplete) {
    {
        sdk::AnalyticsOutbox outbox(dir.String());
        sdk::AnalyticsParams params;
        params.Add("key", std::string(200, 'p'));
        for (int i = 1; i <= 150; ++i) outbox.CustomEvent("store_opened", i, &params);
    }
    DamageMiddlePage(dir / sdk::AnalyticsOutbox::FILE_NAME);
    std::string error;
    const auto reading = sdk::AnalyticsOutbox::OpenForReading(dir.String(), error);
    ASSERT_NE(reading, nullptr) << error;
    EXPECT_TRUE(reading->IsDamaged());
    bool complete = true;
    EXPECT_LT(reading->Records(&complete).size(), 150u);
    EXPECT_FALSE(complete);
    // A run that opens it: one error that says damaged; the readable reports go on in a new file.
    engine->LogRecords().Clear();
    sdk::AnalyticsOutbox outbox(dir.String());
    EXPECT_TRUE(outbox.IsPersistent());
    EXPECT_EQ(Logged(LogLevel::Error, "was damaged"), 1);
    EXPECT_GE(outbox.Records().size(), reading->Records().size());
    EXPECT_TRUE(outbox.LevelStarted(1));
}

}  // namespace
}  // namespace engine
