// CappedLog: a file written before (by plain SQL in the table's layout) is read and appended to
// as it stands, with integer, real and NULL number columns; parameters nested too deep read as
// damaged rather than being walked.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "sdk/log/CappedLog.h"
#include "support/TempFolder.h"

namespace sdk {
namespace {

constexpr std::string_view SCHEMA =
    "CREATE TABLE IF NOT EXISTS tally ("
    " seq INTEGER PRIMARY KEY AUTOINCREMENT,"
    " time REAL NOT NULL,"
    " kind TEXT NOT NULL,"
    " name TEXT NOT NULL DEFAULT '',"
    " amount REAL,"
    " params TEXT NOT NULL DEFAULT '{}');";

CappedLog::Layout Layout(bool integerNumber) {
    return {.table = "tally",
            .numberColumn = "amount",
            .integerNumber = integerNumber,
            .schema = SCHEMA,
            .title = "tally log",
            .noun = "entry",
            .whenFull = ""};
}

class CappedLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::EngineOptions options;
        options.dataFolder = _folder.String();
        _engine.emplace(options);  // collects the log records the tests read
    }
    // Writes the file the way an earlier build did: the schema and rows by plain SQL.
    void WriteOldFile(const std::string& rows) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((_folder / "tally.sqlite").c_str(), &db), SQLITE_OK);
        const std::string sql = std::string(SCHEMA) + rows;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }

    nestwork_test::TempFolder _folder{"capped_log"};
    std::optional<engine::Engine> _engine;
};

TEST_F(CappedLogTest, AFileWrittenBeforeIsReadAndAppendedToAsItStands) {
    WriteOldFile(
        "INSERT INTO tally (time, kind, name, amount, params) VALUES (10.5, 'a', '', 3, '{\"k\":\"v\"}');"
        "INSERT INTO tally (time, kind, name, amount, params) VALUES (11.0, 'b', 'named', NULL, '{}');"
        "INSERT INTO tally (time, kind, name, amount, params) VALUES (12.0, 'c', '', 2.5, '{}');");
    for (const bool integerNumber : {true, false}) {
        SCOPED_TRACE(integerNumber ? "integer column" : "real column");
        CappedLog log(_folder.String(), "tally.sqlite", Layout(integerNumber), 100,
                      engine::SaveDurability::Scratch);
        ASSERT_TRUE(log.IsPersistent());
        bool complete = false;
        const std::vector<CappedLogRow> rows = log.Rows(&complete);
        EXPECT_TRUE(complete);
        ASSERT_GE(rows.size(), 3u);
        EXPECT_EQ(rows[0].seq, 1);
        EXPECT_DOUBLE_EQ(rows[0].time, 10.5);
        EXPECT_EQ(rows[0].kind, "a");
        EXPECT_EQ(rows[0].number, std::optional<double>(3.0));
        EXPECT_EQ(rows[0].params.at("k"), "v");
        EXPECT_EQ(rows[1].name, "named");
        EXPECT_FALSE(rows[1].number.has_value());
        EXPECT_EQ(rows[2].number, std::optional<double>(integerNumber ? 2.0 : 2.5));
    }
    CappedLog log(_folder.String(), "tally.sqlite", Layout(false), 100, engine::SaveDurability::Scratch);
    EXPECT_EQ(log.Count(), 3);
    ASSERT_TRUE(log.Append({.time = 13.0, .kind = "d", .name = "", .number = 0.25, .params = {{"x", "1"}}}));
    EXPECT_EQ(log.LastSeq(), 4);
    const std::vector<CappedLogRow> after = log.RowsAfter(3, 10);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].kind, "d");
    EXPECT_EQ(after[0].number, std::optional<double>(0.25));
}

TEST_F(CappedLogTest, ParametersNestedTooDeepReadAsDamaged) {
    // An object whose one value nests 200,000 arrays: printing it back would overflow the stack.
    const std::string deep = "{\"k\":" + std::string(200000, '[') + std::string(200000, ']') + "}";
    WriteOldFile("INSERT INTO tally (time, kind, name, amount, params) VALUES (1.0, 'deep', '', NULL, '" + deep +
                 "');");
    CappedLog log(_folder.String(), "tally.sqlite", Layout(false), 100, engine::SaveDurability::Scratch);
    bool complete = true;
    const std::vector<CappedLogRow> rows = log.Rows(&complete);
    EXPECT_FALSE(complete);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows[0].params.empty());
    EXPECT_EQ(_engine->LogRecords().Count(engine::LogLevel::Error, "damaged parameters"), 1);
}

}  // namespace
}  // namespace sdk
