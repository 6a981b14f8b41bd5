// Recovering damaged saved data: a real player's save (level 300, thirteen items bought, the
// analytics outbox of those levels) damaged at every page, at a few places in the page and with a
// few byte counts. After one run every value that could still be read from the damaged file is
// kept, the damaged file is kept aside, saving and buying work again and are there in the next run,
// which finds a healthy file. The game is told once that progress may have been reset.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/prefs/Preferences.h"
#include "engine/prefs/SavedDataResets.h"
#include "engine/prefs/SqliteRecovery.h"
#include "sdk/analytics/AnalyticsOutbox.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using nestwork_test::TempFolder;

constexpr size_t PAGE = 4096;

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The values of a player at level 300 with thirteen coats bought, as the game saves them.
std::map<std::string, std::string> PlayerStrings() {
    std::map<std::string, std::string> values = {
        {"unlocked_items", "dog_0,dog_1,dog_2,dog_3,dog_4,dog_5,dog_6,cat_0,cat_1,cat_2,cat_3,cat_4,cat_5"},
        {"rejected_item_keys", ""},
        {"selected_dog", "dog_6"},
        {"selected_cat", "cat_5"},
    };
    return values;
}
std::map<std::string, int> PlayerInts() {
    std::map<std::string, int> values = {
        {"game_level", 300},           {"main_money", 48210},     {"last_save_version", 3},
        {"level_funnel", 300},         {"settings_sound_on", 1},  {"settings_music_on", 0},
        {"settings_haptics_on", 1},    {"store_opened_event_sent", 1},
    };
    for (int i = 0; i < 24; ++i) values["idle_plot_" + std::to_string(i) + "_paid"] = 10 * i + 3;
    return values;
}

// Writes the save into `folder` through the game's own stores.
void WritePlayerSave(const std::string& folder) {
    Preferences prefs(folder);
    for (const auto& [key, value] : PlayerInts()) ASSERT_TRUE(prefs.SetInt(key, value));
    for (const auto& [key, value] : PlayerStrings()) ASSERT_TRUE(prefs.SetString(key, value));
    sdk::AnalyticsOutbox outbox(folder);
    for (int level = 1; level <= 300; ++level) {
        ASSERT_TRUE(outbox.LevelStarted(level));
        ASSERT_TRUE(outbox.LevelCompleted(level));
    }
}

// A read-only look at a (damaged) file, independent of the code under test: one lookup per value.
class Lookup {
public:
    explicit Lookup(const fs::path& file) {
        const std::string uri = "file:" + file.string() + "?immutable=1";
        if (sqlite3_open_v2(uri.c_str(), &_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
            sqlite3_close_v2(_db);
            _db = nullptr;
        }
    }
    ~Lookup() { sqlite3_close_v2(_db); }
    // The text of the first column of `sql` bound with `key`, when that can be read.
    std::optional<std::string> Text(const char* sql, const std::string& key, int64_t number = 0) const {
        if (!_db) return std::nullopt;
        sqlite3_stmt* stmt = nullptr;
        std::optional<std::string> out;
        if (sqlite3_prepare_v2(_db, sql, -1, &stmt, nullptr) == SQLITE_OK) {
            if (key.empty())
                sqlite3_bind_int64(stmt, 1, number);
            else
                sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_text(stmt, 0))
                out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        }
        sqlite3_finalize(stmt);
        return out;
    }

private:
    sqlite3* _db = nullptr;
};

struct Damage {
    size_t page;
    size_t offsetInPage;
    size_t bytes;
};

// Places in a page (its header, its middle, its end) and amounts of damage.
std::vector<Damage> EveryPage(size_t fileSize) {
    std::vector<Damage> cases;
    for (size_t page = 0; page < fileSize / PAGE; ++page)
        for (size_t bytes : {1u, 16u, 200u})
            for (size_t offset : {size_t(0), size_t(page == 0 ? 100 : 8), PAGE / 2, PAGE - bytes})
                cases.push_back({page, offset, bytes});
    return cases;
}

std::string Damaged(std::string bytes, const Damage& d) {
    for (size_t i = 0; i < d.bytes; ++i) {
        char& c = bytes[d.page * PAGE + d.offsetInPage + i];
        c = static_cast<char>(c ^ (0x5A + i * 13) ^ 0xFF);  // never the byte it was
    }
    return bytes;
}

class SavedDataRecoveryTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineOptions options;
        options.dataFolder = dir.String();
        engine.emplace(options);  // collects the log records
        WritePlayerSave((dir / "save").string());
        TakeSavedDataResets();
    }
    // A folder holding the save with `file` damaged so.
    fs::path DamagedSave(const std::string& file, const Damage& d, int n) {
        const fs::path folder = dir / ("case" + std::to_string(n));
        fs::create_directories(folder);
        for (const char* name : {Preferences::FILE_NAME, sdk::AnalyticsOutbox::FILE_NAME})
            fs::copy_file(dir / "save" / name, folder / name);
        WriteBytes(folder / file, Damaged(ReadBytes(dir / "save" / file), d));
        return folder;
    }
    static size_t FilesNamed(const fs::path& folder, const std::string& prefix) {
        size_t n = 0;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename().string().rfind(prefix, 0) == 0) ++n;
        return n;
    }

    TempFolder dir{"recovery"};
    std::optional<Engine> engine;
};

TEST_F(SavedDataRecoveryTest, ADamagedPreferencesFileKeepsEveryReadableValueAndWorksAgain) {
    const std::string pristine = ReadBytes(dir / "save" / Preferences::FILE_NAME);
    ASSERT_EQ(pristine.size() % PAGE, 0u);
    int n = 0;
    size_t recovered = 0;
    for (const Damage& d : EveryPage(pristine.size())) {
        SCOPED_TRACE(::testing::Message() << "page " << d.page << " offset " << d.offsetInPage << ", " << d.bytes
                                          << " bytes");
        const fs::path folder = DamagedSave(Preferences::FILE_NAME, d, n++);
        // What the damaged file still lets a reader see, value by value.
        std::map<std::string, int> readableInts;
        std::map<std::string, std::string> readableStrings;
        {
            Lookup before(folder / Preferences::FILE_NAME);
            const char* sql = "SELECT value FROM preferences WHERE key = ?1";
            for (const auto& [key, value] : PlayerInts())
                if (before.Text(sql, key) == std::to_string(value)) readableInts[key] = value;
            for (const auto& [key, value] : PlayerStrings())
                if (before.Text(sql, key) == value) readableStrings[key] = value;
        }
        {
            Preferences prefs(folder.string());  // the next run
            ASSERT_TRUE(prefs.IsPersistent());
            for (const auto& [key, value] : readableInts) EXPECT_EQ(prefs.GetInt(key, -1), value) << key;
            for (const auto& [key, value] : readableStrings) EXPECT_EQ(prefs.GetString(key, "?"), value) << key;
            // Saving and buying work again.
            EXPECT_TRUE(prefs.SetInt("game_level", 301));
            Preferences::Transaction purchase(prefs, "Buying store item dog_7");
            prefs.SetInt("main_money", 47210);
            prefs.SetString("unlocked_items", "dog_7");
            EXPECT_TRUE(purchase.Commit());
        }
        const size_t aside = FilesNamed(folder, std::string(Preferences::FILE_NAME) + ".damaged-");
        EXPECT_LE(aside, 1u);
        if (aside == 1) {
            ++recovered;
            const std::vector<SavedDataReset> resets = TakeSavedDataResets();
            ASSERT_EQ(resets.size(), 1u);
            EXPECT_EQ(resets[0].purpose, "preferences");
            // The damaged file is kept exactly as it was.
            EXPECT_EQ(ReadBytes(resets[0].asidePath), Damaged(pristine, d));
        }
        engine->LogRecords().Clear();
        Preferences again(folder.string());  // and the run after: a healthy file with it all
        EXPECT_TRUE(again.IsPersistent());
        EXPECT_EQ(engine->LogRecords().Count(LogLevel::Error, ""), 0);
        EXPECT_EQ(again.GetInt("game_level", 0), 301);
        EXPECT_EQ(again.GetInt("main_money", 0), 47210);
        EXPECT_EQ(again.GetString("unlocked_items"), "dog_7");
        EXPECT_TRUE(TakeSavedDataResets().empty());
        fs::remove_all(folder);
    }
    // Most damage is found (a byte of a page's unused space is not).
    EXPECT_GT(recovered, EveryPage(pristine.size()).size() / 2);
}

TEST_F(SavedDataRecoveryTest, ADamagedOutboxKeepsEveryReadableReportAndNeverReusesANumber) {
    const std::string pristine = ReadBytes(dir / "save" / sdk::AnalyticsOutbox::FILE_NAME);
    ASSERT_GE(pristine.size() / PAGE, 4u);
    int n = 0;
    for (const Damage& d : EveryPage(pristine.size())) {
        if (d.bytes == 16) continue;  // 1 and 200 bytes: enough for a file of this many pages
        SCOPED_TRACE(::testing::Message() << "page " << d.page << " offset " << d.offsetInPage << ", " << d.bytes
                                          << " bytes");
        const fs::path folder = DamagedSave(sdk::AnalyticsOutbox::FILE_NAME, d, n++);
        std::map<int64_t, std::string> readable;  // seq -> kind and level
        {
            Lookup before(folder / sdk::AnalyticsOutbox::FILE_NAME);
            for (int64_t seq = 1; seq <= 600; ++seq) {
                const int level = static_cast<int>((seq + 1) / 2);
                const std::string expected =
                    std::string(seq % 2 ? "level_started" : "level_completed") + " " + std::to_string(level);
                if (before.Text("SELECT kind || ' ' || level FROM outbox WHERE seq = ?1", "", seq) == expected)
                    readable[seq] = expected;
            }
        }
        sdk::AnalyticsOutbox outbox(folder.string());
        ASSERT_TRUE(outbox.IsPersistent());
        std::map<int64_t, std::string> kept;
        for (const sdk::AnalyticsRecord& r : outbox.Records()) kept[r.seq] = r.kind + " " + std::to_string(r.level);
        size_t missing = 0;
        for (const auto& [seq, text] : readable)
            if (kept[seq] != text) {
                ++missing;
                ADD_FAILURE() << "report " << seq << ": " << kept[seq] << " instead of " << text;
            }
        EXPECT_EQ(missing, 0u) << readable.size() << " reports were readable, " << kept.size() << " kept, from "
                               << (kept.empty() ? 0 : kept.begin()->first);
        ASSERT_TRUE(outbox.LevelStarted(301));
        const std::vector<sdk::AnalyticsRecord> after = outbox.Records();
        ASSERT_FALSE(after.empty());
        EXPECT_GT(after.back().seq, 600) << "a number was handed out again";
        TakeSavedDataResets();
        fs::remove_all(folder);
    }
}

TEST_F(SavedDataRecoveryTest, AFileThatIsNoDatabaseAtAllIsKeptAsideAndAFreshOneStarts) {
    const fs::path folder = dir / "text";
    fs::create_directories(folder);
    WriteBytes(folder / Preferences::FILE_NAME, "level=300\nmoney=48210\n");
    {
        Preferences prefs(folder.string());
        ASSERT_TRUE(prefs.IsPersistent());
        EXPECT_EQ(prefs.GetInt("game_level", 0), 0);
        EXPECT_TRUE(prefs.SetInt("game_level", 1));
        EXPECT_EQ(engine->LogRecords().Count(LogLevel::Error, "was damaged"), 1);
        EXPECT_EQ(engine->LogRecords().Count(LogLevel::Error, "Some progress may have been reset"), 1);
    }
    const std::vector<SavedDataReset> resets = TakeSavedDataResets();
    ASSERT_EQ(resets.size(), 1u);
    EXPECT_EQ(ReadBytes(resets[0].asidePath), "level=300\nmoney=48210\n");
    EXPECT_EQ(Preferences(folder.string()).GetInt("game_level", 0), 1);
}

TEST(SqliteRecoveryTest, TheAsideNameCarriesTheTimeAndNeverTakesAnExistingName) {
    const TempFolder dir("aside");
    const std::string file = (dir / "prefs.sqlite").string();
    // 2027-01-04 14:33:18 UTC
    const std::string first = SqliteRecovery::AsideName(file, 1799073198);
    EXPECT_EQ(first, file + ".damaged-20270104-143318");
    WriteBytes(first, "x");
    EXPECT_EQ(SqliteRecovery::AsideName(file, 1799073198), first + "-2");
}

}  // namespace
}  // namespace engine
