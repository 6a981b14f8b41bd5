// Ints saved together (SetInts) when a write fails half-way, as on a full disk, and inside an
// open transaction: no part of a failed pair is kept, and the store goes on saving afterwards.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/prefs/Preferences.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

// The connection most recently opened in this process, caught as SQLite opens it, so that a test
// can cap the preferences' database at its current size (SQLite then answers SQLITE_FULL).
sqlite3* g_lastOpened = nullptr;
int CatchConnection(sqlite3* db, const char**, const struct sqlite3_api_routines*) {
    g_lastOpened = db;
    return SQLITE_OK;
}

class PreferencesFullDiskTest : public ::testing::Test {
protected:
    void SetUp() override {
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&CatchConnection));
        Open();
    }
    void TearDown() override {
        _prefs.reset();
        _engine.reset();
        sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&CatchConnection));
        g_lastOpened = nullptr;
    }
    void Open() {
        _prefs.reset();
        _engine.reset();
        EngineOptions options;
        options.dataFolder = _dir.String();
        _engine.emplace(options);
        g_lastOpened = nullptr;
        _prefs.emplace(_dir.String());
        ASSERT_NE(g_lastOpened, nullptr);
    }
    // No page can be added to the file any more: the disk is full.
    void FillTheDisk() {
        sqlite3_stmt* count = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(g_lastOpened, "PRAGMA page_count", -1, &count, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
        const std::string cap = "PRAGMA max_page_count = " + std::to_string(sqlite3_column_int(count, 0));
        sqlite3_finalize(count);
        ASSERT_EQ(sqlite3_exec(g_lastOpened, cap.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    }
    Preferences& P() { return *_prefs; }

    nestwork_test::TempFolder _dir{"prefs_full"};
    std::optional<Engine> _engine;
    std::optional<Preferences> _prefs;
};

TEST_F(PreferencesFullDiskTest, APairThatCannotBeSavedLeavesNoPartAndLaterWritesAreSaved) {
    ASSERT_TRUE(P().SetInt("stage", 1));
    ASSERT_TRUE(P().SetInt("paid", 10));
    ASSERT_NO_FATAL_FAILURE(FillTheDisk());
    // The first value fits in the page there is; the second one's long key needs pages more.
    EXPECT_FALSE(P().SetInts({{"stage", 2}, {std::string(20000, 'k'), 0}}));
    EXPECT_EQ(P().GetInt("stage"), 1);
    // A single write that fits goes to the file on its own (not into a transaction left open),
    // and a later pair can begin.
    EXPECT_TRUE(P().SetInt("paid", 11));
    EXPECT_TRUE(P().SetInts({{"stage", 3}, {"paid", 12}}));
    Open();
    EXPECT_EQ(P().GetInt("stage"), 3);
    EXPECT_EQ(P().GetInt("paid"), 12);
    EXPECT_FALSE(P().HasKey(std::string(20000, 'k')));
}

TEST_F(PreferencesFullDiskTest, APairInsideAnOpenTransactionJoinsIt) {
    ASSERT_TRUE(P().SetInt("money", 100));
    for (const bool commit : {false, true}) {
        SCOPED_TRACE(commit ? "committed" : "abandoned");
        {
            Preferences::Transaction step(P(), "winning");
            P().SetInt("money", 150);
            EXPECT_TRUE(P().SetInts({{"level", 2}, {"won", 1}}));
            EXPECT_EQ(P().GetInt("level"), 2) << "reads inside see the pair";
            if (commit) {
                EXPECT_TRUE(step.Commit());
            }
        }
        Open();
        EXPECT_EQ(P().GetInt("money"), commit ? 150 : 100);
        EXPECT_EQ(P().GetInt("level", -1), commit ? 2 : -1);
        EXPECT_EQ(P().GetInt("won", -1), commit ? 1 : -1);
    }
    EXPECT_EQ(_engine->LogRecords().Count(LogLevel::Error, ""), 0);
}

TEST_F(PreferencesFullDiskTest, AFailedPairInsideATransactionSpoilsIt) {
    ASSERT_TRUE(P().SetInt("money", 100));
    ASSERT_NO_FATAL_FAILURE(FillTheDisk());
    {
        Preferences::Transaction step(P(), "winning");
        P().SetInt("money", 150);
        EXPECT_FALSE(P().SetInts({{"level", 2}, {std::string(20000, 'k'), 0}}));
        EXPECT_FALSE(step.Commit());
    }
    EXPECT_TRUE(P().SetInt("after", 1));
    Open();
    EXPECT_EQ(P().GetInt("money"), 100);
    EXPECT_FALSE(P().HasKey("level"));
    EXPECT_EQ(P().GetInt("after"), 1);
}

}  // namespace
}  // namespace engine
