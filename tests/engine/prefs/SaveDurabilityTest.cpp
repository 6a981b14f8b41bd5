// Save durability: a store file of a named or default data folder is set up to reach the disk at
// every commit (WAL, synchronous=FULL), a scratch folder's file never waits for the disk; both keep
// every value for the rest of the run and in the file. An engine opens its store durably unless
// told that its folder is a scratch one.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/prefs/Preferences.h"
#include "engine/prefs/SqliteDatabase.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

std::string Pragma(sqlite3* db, const std::string& name) {
    sqlite3_stmt* stmt = nullptr;
    std::string value = "(failed)";
    if (sqlite3_prepare_v2(db, ("PRAGMA " + name).c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    return value;
}

// Byte 18 of an SQLite file's header: 2 once the file is in WAL mode, 1 in rollback-journal mode.
int FileFormatVersion(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    char header[20] = {};
    if (!in.read(header, sizeof header)) return -1;
    return header[18];
}

struct ConnectionCase {
    SaveDurability durability;
    const char* synchronous;  // 2 = FULL, 0 = OFF
    const char* journalMode;
    const char* lockingMode;
    int fileFormat;
};

TEST(SaveDurabilityTest, EachDurabilitySetsUpItsConnectionAndFileSo) {
    const ConnectionCase cases[] = {
        {SaveDurability::Durable, "2", "wal", "normal", 2},
        {SaveDurability::Scratch, "0", "memory", "exclusive", 1},
    };
    for (const ConnectionCase& c : cases) {
        SCOPED_TRACE(c.journalMode);
        const nestwork_test::TempFolder dir("durability");
        SqliteDatabase db(dir.String(), "store.sqlite", "CREATE TABLE IF NOT EXISTS t (v INTEGER)",
                          "test data", c.durability);
        ASSERT_TRUE(db.IsPersistent());
        EXPECT_EQ(Pragma(db.Handle(), "synchronous"), c.synchronous);
        EXPECT_EQ(Pragma(db.Handle(), "journal_mode"), c.journalMode);
        EXPECT_EQ(Pragma(db.Handle(), "locking_mode"), c.lockingMode);
        ASSERT_TRUE(db.Begin("test write"));
        ASSERT_TRUE(db.Exec("INSERT INTO t (v) VALUES (7)", "test write"));
        ASSERT_TRUE(db.Commit("test write"));
        EXPECT_EQ(FileFormatVersion(dir / "store.sqlite"), c.fileFormat);
    }
}

TEST(SaveDurabilityTest, AScratchStoreKeepsEveryValueForTheRunAndInItsFile) {
    const nestwork_test::TempFolder dir("scratch_prefs");
    {
        Preferences prefs(dir.String(), SaveDurability::Scratch);
        ASSERT_TRUE(prefs.IsPersistent());
        ASSERT_TRUE(prefs.SetInt("game_level", 3));
        ASSERT_TRUE(prefs.SetString("unlocked_items", "dog_starry"));
        ASSERT_TRUE(prefs.SetInts({{"stage", 2}, {"paid", 40}}));
        ASSERT_TRUE(prefs.SetInt("game_level", 4));  // overwritten later in the run
        EXPECT_EQ(prefs.GetInt("game_level"), 4);
        EXPECT_EQ(prefs.GetString("unlocked_items"), "dog_starry");
    }
    // Reopened (as a later store of the same run, or a reader after it, would).
    for (SaveDurability reopened : {SaveDurability::Scratch, SaveDurability::Durable}) {
        Preferences prefs(dir.String(), reopened);
        EXPECT_EQ(prefs.GetInt("game_level"), 4);
        EXPECT_EQ(prefs.GetString("unlocked_items"), "dog_starry");
        EXPECT_EQ(prefs.GetInt("stage"), 2);
        EXPECT_EQ(prefs.GetInt("paid"), 40);
    }
}

TEST(SaveDurabilityTest, AnEngineOpensItsStoreDurablyUnlessToldItsFolderIsScratch) {
    struct Case {
        bool scratch;
        int fileFormat;
    };
    for (const Case c : {Case{false, 2}, Case{true, 1}}) {
        SCOPED_TRACE(c.scratch ? "scratch" : "default");
        const nestwork_test::TempFolder dir("engine_durability");
        EngineOptions options;
        options.dataFolder = dir.String();
        if (c.scratch) options.saveDurability = SaveDurability::Scratch;
        Engine engine(options);
        ASSERT_TRUE(engine.Prefs().SetInt("main_money", 250));
        EXPECT_EQ(FileFormatVersion(dir / Preferences::FILE_NAME), c.fileFormat);
    }
}

}  // namespace
}  // namespace engine
