// Preferences: typed values, defaults, deletion, persistence across reopening, and the
// in-memory fallback when the file cannot be used.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/prefs/Preferences.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Drives Preferences against a real SQLite file in a temporary folder and checks both the values
// it returns and the records it logs. The fixture keeps an Engine alive so that Logged can count
// those records, which tells a silent default from one reported as an error. Persistence is proved
// by opening another Preferences on the same folder, since a second object can only know what
// reached the file. Two helpers go around the class: RawSql plants rows the setters would not
// write, and ReadBytes compares a file byte for byte.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineOptions options;
        options.dataFolder = _dir.string();
        _engine.emplace(options);  // collects the log records the tests read
    }
    void TearDown() override { _engine.reset(); }
    // Counts add up over a test because nothing here clears the records. Repeating an expected
    // count after further calls therefore shows that those calls logged nothing new.
    int Logged(LogLevel level, std::string_view text) { return _engine->LogRecords().Count(level, text); }
    // Runs raw SQL on the store's file, as a damaged or hand-edited file would hold.
    void RawSql(const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((_dir / Preferences::FILE_NAME).c_str(), &db), SQLITE_OK);
        // EXPECT rather than ASSERT: a failed statement must not return before the connection is
        // closed, and the error text has to be read while it is still open.
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }

    nestwork_test::TempFolder _folder{"prefs"};
    // Initialized from _folder, so it must stay declared after it; members are built in
    // declaration order.
    fs::path _dir = _folder.Path();
    std::optional<engine::Engine> _engine;
};

TEST_F(PreferencesTest, ValuesOfEachTypeSurviveReopening) {
    // The explicit length keeps the bytes after the NUL; built from the literal alone, the string
    // would end at "a".
    const std::string withNul("a\0b", 3);
    // Pasted into quoted SQL, this key would close the literal and drop the table. Reading it back
    // after reopening shows that it was handled as data.
    const std::string hostileKey = "x'); DROP TABLE preferences; --";
    {
        Preferences prefs(_dir.string());
        ASSERT_TRUE(prefs.IsPersistent());
        EXPECT_TRUE(prefs.SetInt("min", std::numeric_limits<int32_t>::min()));
        EXPECT_TRUE(prefs.SetInt("max", std::numeric_limits<int32_t>::max()));
        EXPECT_TRUE(prefs.SetFloat("tenth", 0.1f));
        // The smallest positive float, about 1.4e-45; a store that wrote a fixed number of
        // decimals would give back 0.
        EXPECT_TRUE(prefs.SetFloat("denormal", std::numeric_limits<float>::denorm_min()));
        EXPECT_TRUE(prefs.SetFloat("inf", -std::numeric_limits<float>::infinity()));
        EXPECT_TRUE(prefs.SetFloat("nan", std::numeric_limits<float>::quiet_NaN()));
        EXPECT_TRUE(prefs.SetString("empty", ""));
        EXPECT_TRUE(prefs.SetString("nul", withNul));
        EXPECT_TRUE(prefs.SetString(hostileKey, "ünïcode ✓"));
        EXPECT_TRUE(prefs.SetInt("overwritten", 1));
        EXPECT_TRUE(prefs.SetInt("overwritten", 2));
    }
    Preferences prefs(_dir.string());
    EXPECT_EQ(prefs.GetInt("min"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(prefs.GetInt("max"), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(prefs.GetFloat("tenth"), 0.1f);  // exact: floats round-trip through the file
    EXPECT_EQ(prefs.GetFloat("denormal"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(prefs.GetFloat("inf"), -std::numeric_limits<float>::infinity());
    // NaN is unequal even to itself, so EXPECT_EQ could not pass. The default of 5 makes a lost
    // value visible, as SQLite turns a NaN bound as a double into NULL.
    EXPECT_TRUE(std::isnan(prefs.GetFloat("nan", 5.0f)));
    EXPECT_TRUE(prefs.HasKey("empty"));
    EXPECT_EQ(prefs.GetString("empty", "default"), "");
    EXPECT_EQ(prefs.GetString("nul"), withNul);
    EXPECT_EQ(prefs.GetString(hostileKey), "ünïcode ✓");
    EXPECT_EQ(prefs.GetInt("overwritten"), 2);
    EXPECT_EQ(Logged(LogLevel::Error, ""), 0);
}

TEST_F(PreferencesTest, IntsWrittenTogetherAllReplaceTheirKeysAndSurviveReopening) {
    {
        Preferences prefs(_dir.string());
        // Starts as a string so that the batch has to change the type of an existing row as well
        // as its value.
        ASSERT_TRUE(prefs.SetString("stage", "text"));
        ASSERT_TRUE(prefs.SetInt("paid", 9));
        EXPECT_TRUE(prefs.SetInts({{"stage", 2}, {"paid", 0}, {"fresh", -5}}));
        EXPECT_EQ(prefs.GetInt("stage", -1), 2);  // the string is replaced by an int
        EXPECT_TRUE(prefs.SetInts({}));
    }
    Preferences prefs(_dir.string());
    EXPECT_EQ(prefs.GetInt("stage", -1), 2);
    EXPECT_EQ(prefs.GetInt("paid", -1), 0);
    EXPECT_EQ(prefs.GetInt("fresh", -1), -5);
    EXPECT_EQ(prefs.GetString("stage", "none"), "none");
    // A single write after a batch works as before (no transaction left open).
    EXPECT_TRUE(prefs.SetInt("paid", 4));
    // Opened while prefs is still open: a second connection sees only committed data, so reading 4
    // proves the single write was not held in a pending transaction.
    EXPECT_EQ(Preferences(_dir.string()).GetInt("paid", -1), 4);
}

TEST_F(PreferencesTest, MissingKeyOrOtherTypeGivesTheDefault) {
    Preferences prefs(_dir.string());
    EXPECT_FALSE(prefs.HasKey("absent"));
    EXPECT_EQ(prefs.GetInt("absent", 7), 7);
    EXPECT_EQ(prefs.GetFloat("absent", 1.5f), 1.5f);
    EXPECT_EQ(prefs.GetString("absent", "d"), "d");

    prefs.SetFloat("speed", 2.5f);
    EXPECT_TRUE(prefs.HasKey("speed"));
    // A float is not converted on the way out: 2.5 read as an int gives the default 7, not 2.
    EXPECT_EQ(prefs.GetInt("speed", 7), 7);
    EXPECT_EQ(prefs.GetString("speed", "d"), "d");

    // A Set of another type replaces the value and its type.
    prefs.SetString("speed", "3");
    // Text is not parsed either, so the string "3" gives 1.5 here and not 3.0.
    EXPECT_EQ(prefs.GetFloat("speed", 1.5f), 1.5f);
    EXPECT_EQ(prefs.GetInt("speed", 7), 7);
    EXPECT_EQ(prefs.GetString("speed"), "3");
    EXPECT_EQ(Logged(LogLevel::Error, ""), 0);  // a type mismatch is not an error
}

TEST_F(PreferencesTest, DeleteKeyAndDeleteAllPersist) {
    {
        Preferences prefs(_dir.string());
        prefs.SetInt("a", 1);
        prefs.SetFloat("b", 2.0f);
        prefs.SetString("c", "3");
        EXPECT_TRUE(prefs.DeleteKey("b"));
        // True means that the deletion did not fail, not that a row was there to remove.
        EXPECT_TRUE(prefs.DeleteKey("never-set"));
        EXPECT_FALSE(prefs.HasKey("b"));
        EXPECT_TRUE(prefs.HasKey("a"));
    }
    {
        Preferences prefs(_dir.string());
        EXPECT_FALSE(prefs.HasKey("b"));
        EXPECT_EQ(prefs.GetInt("a"), 1);
        EXPECT_TRUE(prefs.DeleteAll());
        EXPECT_FALSE(prefs.HasKey("a"));
        EXPECT_FALSE(prefs.HasKey("c"));
        EXPECT_TRUE(prefs.SetInt("after", 4));  // the store stays usable after DeleteAll
    }
    Preferences prefs(_dir.string());
    EXPECT_FALSE(prefs.HasKey("a"));
    EXPECT_FALSE(prefs.HasKey("c"));
    EXPECT_EQ(prefs.GetInt("after"), 4);
}

// The store is opened and closed once first so that the table exists before RawSql inserts into
// it.
TEST_F(PreferencesTest, DamagedRowsAreLoggedAndReadAsDefault) {
    { Preferences prefs(_dir.string()); }
    struct Case {
        const char* key;
        const char* row;  // type, value
    };
    // Each row breaks its declared type in one way: 5000000000 is an integer but exceeds the int32
    // maximum of 2147483647, 2.5 is a real under the int type, and type 9 matches none of the
    // getters.
    const Case cases[] = {
        {"int_as_text", "1, 'abc'"},    {"int_too_big", "1, 5000000000"}, {"int_as_real", "1, 2.5"},
        {"float_as_text", "2, 'fast'"}, {"string_as_int", "3, 42"},       {"unknown_type", "9, 1"},
    };
    for (const Case& c : cases)
        RawSql(fmt::format("INSERT INTO preferences VALUES ('{}', {})", c.key, c.row));

    Preferences prefs(_dir.string());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(prefs.GetInt(c.key, -1), -1);
        EXPECT_EQ(prefs.GetFloat(c.key, -1.0f), -1.0f);
        EXPECT_EQ(prefs.GetString(c.key, "d"), "d");
        EXPECT_TRUE(prefs.HasKey(c.key));  // left alone, not deleted
        // One error from each of the three getters and none from HasKey. A damaged row is reported
        // whichever type is asked for, unlike a healthy value of another type, which is passed
        // over silently.
        EXPECT_EQ(Logged(LogLevel::Error, fmt::format("'{}'", c.key)), 3);
    }
    // Setting the key again repairs it.
    prefs.SetInt("int_as_text", 5);
    EXPECT_EQ(prefs.GetInt("int_as_text"), 5);
}

TEST_F(PreferencesTest, UnopenableFolderRunsInMemoryWithOneWarning) {
    // A regular file in the middle of the path stops the folder from being created, whatever the
    // user's permissions. The temporary stream closes the file at the end of this statement.
    std::ofstream(_dir / "blocker") << "a file where a folder should be";
    const fs::path folder = _dir / "blocker" / "data";
    Preferences prefs(folder.string());
    EXPECT_FALSE(prefs.IsPersistent());
    EXPECT_EQ(Logged(LogLevel::Warning, ""), 1);
    EXPECT_EQ(Logged(LogLevel::Warning, (folder / "prefs.sqlite").string()), 1);

    // Setters report success in memory too, so only IsPersistent() tells a caller that values will
    // not outlive the object.
    EXPECT_TRUE(prefs.SetInt("level", 3));
    EXPECT_EQ(prefs.GetInt("level"), 3);
    EXPECT_TRUE(prefs.DeleteAll());
    EXPECT_FALSE(prefs.HasKey("level"));
    EXPECT_EQ(Logged(LogLevel::Warning, ""), 1);
    EXPECT_EQ(Logged(LogLevel::Error, ""), 0);
}

TEST_F(PreferencesTest, FileThatIsNotADatabaseIsKeptAsideUntouched) {
    const fs::path file = _dir / Preferences::FILE_NAME;
    // One repeated byte cannot form the header that SQLite expects at the start of a database
    // file.
    const std::string garbage(4096, '\x5a');
    std::ofstream(file, std::ios::binary) << garbage;

    fs::path aside;
    {
        Preferences prefs(_dir.string());
        EXPECT_TRUE(prefs.IsPersistent());  // a fresh file in its place
        EXPECT_EQ(Logged(LogLevel::Error, file.string()), 1);
        EXPECT_TRUE(prefs.SetString("name", "saved"));
        EXPECT_EQ(prefs.GetString("name"), "saved");
        // The end of the name is not fixed by the test, so the file is found by its prefix; rfind
        // with position 0 matches only at the start of the name.
        for (const auto& entry : fs::directory_iterator(_dir))
            if (entry.path().filename().string().rfind("prefs.sqlite.damaged-", 0) == 0) aside = entry.path();
    }
    // Stops here if no file was set aside, since the byte comparison below needs a real path.
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(ReadBytes(aside), garbage);
    EXPECT_EQ(Preferences(_dir.string()).GetString("name"), "saved");
}

TEST_F(PreferencesTest, DefaultDataFolderFollowsXdgRules) {
    struct Case {
        const char* xdg;  // nullptr: unset
        const char* home;
        const char* expected;
    };
    // Only an absolute XDG_DATA_HOME is used: "relative/dir" is ignored and the folder is built
    // from HOME, giving /home/p/.local/share/nestwork.
    const Case cases[] = {
        {"/xdg/data", "/home/p", "/xdg/data/nestwork"},
        {nullptr, "/home/p", "/home/p/.local/share/nestwork"},
        {"", "/home/p", "/home/p/.local/share/nestwork"},
        {"relative/dir", "/home/p", "/home/p/.local/share/nestwork"},
    };
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copied before the loop because setenv and unsetenv may invalidate what getenv returned. From
    // then on the old pointers serve only as flags for whether each variable was set.
    const std::string savedXdg = oldXdg ? oldXdg : "";
    const std::string savedHome = oldHome ? oldHome : "";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        if (c.xdg)
            setenv("XDG_DATA_HOME", c.xdg, 1);
        else
            unsetenv("XDG_DATA_HOME");
        setenv("HOME", c.home, 1);
        // EXPECT lets the loop finish after a mismatch, so the environment is still restored for
        // later tests in this process.
        EXPECT_EQ(Preferences::DefaultDataFolder(), c.expected);
    }
    // Tests the pointer and not the saved text, because a variable that was unset and one that was
    // set but empty both leave an empty copy.
    if (oldXdg)
        setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    if (oldHome)
        setenv("HOME", savedHome.c_str(), 1);
    else
        unsetenv("HOME");
}

}  // namespace
}  // namespace engine
