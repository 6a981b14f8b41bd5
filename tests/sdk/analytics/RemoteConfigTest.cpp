// RemoteConfig: typed lookups over a table of remote values (wrong types, numbers held as text,
// bools, missing keys), and files that are missing or malformed.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "sdk/analytics/RemoteConfig.h"
#include "support/TempFolder.h"

namespace sdk {
namespace {

namespace fs = std::filesystem;
using engine::LogLevel;

// Keys ending in "_text" hold strings, so the same number can be tried both bare and quoted.
// 10000000000 is past int32_t, and 1e300 is past float but within double. No key is called
// "missing"; the row of that name tests an absent key.
constexpr const char* VALUES = R"({
  "s": "hello",
  "empty": "",
  "int": 3,
  "neg_text": "-7",
  "int_text": "3",
  "whole_float": 3.0,
  "half": 2.5,
  "half_text": "2.5",
  "exp_text": "1e-3",
  "big": 10000000000,
  "huge": 1e300,
  "true": true,
  "false": false,
  "TRUE_text": "TRUE",
  "false_text": "false",
  "one": 1,
  "zero_text": "0",
  "two": 2,
  "yes": "yes",
  "word": "fast",
  "padded": " 3",
  "trailing": "3x",
  "nan_text": "nan",
  "null": null,
  "list": [1, 2],
  "object": {"a": 1}
})";

class RemoteConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::EngineOptions options;
        options.dataFolder = _folder.String();
        _engine.emplace(options);  // collects the log records the tests read
    }
    int Logged(LogLevel level, std::string_view text) { return _engine->LogRecords().Count(level, text); }
    // Declared before _engine so that the engine is destroyed first.
    nestwork_test::TempFolder _folder{"remote_config"};
    std::optional<engine::Engine> _engine;
};

// Each row: key, then the result of each lookup, or nullopt for "gives the default".
struct Row {
    const char* key;
    // An empty string is a real result, as in the "empty" row, and differs from nullopt, which
    // stands for the default.
    std::optional<std::string> asString;
    std::optional<int32_t> asInt;
    std::optional<float> asFloat;
    std::optional<double> asDouble;
    std::optional<bool> asBool;
};

TEST_F(RemoteConfigTest, LookupsReadEachValueAsTheTypeAskedOrGiveTheDefault) {
    const auto no = std::nullopt;
    // An integer lookup takes whole values in any notation listed (3, "3", 3.0) but not 2.5. 1 and
    // "0" read as bools while 2 does not, and true never reads as a number. GetString gives a
    // number as text: 1e300 becomes "1e+300".
    const Row rows[] = {
        {"s", "hello", no, no, no, no},
        {"empty", "", no, no, no, no},
        {"int", "3", 3, 3.0f, 3.0, no},
        {"neg_text", "-7", -7, -7.0f, -7.0, no},
        {"int_text", "3", 3, 3.0f, 3.0, no},
        {"whole_float", "3.0", 3, 3.0f, 3.0, no},
        {"half", "2.5", no, 2.5f, 2.5, no},
        {"half_text", "2.5", no, 2.5f, 2.5, no},
        {"exp_text", "1e-3", no, 1e-3f, 1e-3, no},
        {"big", "10000000000", no, 1e10f, 1e10, no},
        {"huge", "1e+300", no, no, 1e300, no},
        {"true", "true", no, no, no, true},
        {"false", "false", no, no, no, false},
        {"TRUE_text", "TRUE", no, no, no, true},
        {"false_text", "false", no, no, no, false},
        {"one", "1", 1, 1.0f, 1.0, true},
        {"zero_text", "0", 0, 0.0f, 0.0, false},
        {"two", "2", 2, 2.0f, 2.0, no},
        {"yes", "yes", no, no, no, no},
        {"word", "fast", no, no, no, no},
        {"padded", " 3", no, no, no, no},
        {"trailing", "3x", no, no, no, no},
        {"nan_text", "nan", no, no, no, no},
        {"null", no, no, no, no, no},
        {"list", no, no, no, no, no},
        {"object", no, no, no, no, no},
        {"missing", no, no, no, no, no},
    };
    RemoteConfig config;
    ASSERT_TRUE(config.LoadText(VALUES));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        // "def", -99 and -99.5 occur nowhere in VALUES, so a returned default cannot be mistaken
        // for a stored value.
        EXPECT_EQ(config.GetString(row.key, "def"), row.asString.value_or("def"));
        EXPECT_EQ(config.GetInt(row.key, -99), row.asInt.value_or(-99));
        EXPECT_EQ(config.GetFloat(row.key, -99.5f), row.asFloat.value_or(-99.5f));
        EXPECT_EQ(config.GetDouble(row.key, -99.5), row.asDouble.value_or(-99.5));
        // Bool is asked with both defaults, because either one alone would equal a possible stored
        // value and hide a failed lookup.
        EXPECT_EQ(config.GetBool(row.key, true), row.asBool.value_or(true));
        EXPECT_EQ(config.GetBool(row.key, false), row.asBool.value_or(false));

        // Every default given for a value that is present is one warning naming the key; a
        // missing key is silent.
        const int defaults = !row.asString + !row.asInt + !row.asFloat + !row.asDouble + 2 * !row.asBool;
        const bool present = std::string_view(row.key) != "missing";
        // For "half", the integer lookup and both bool lookups give defaults: 1 + 2 = 3 warnings.
        // For "null" all six do. The log is not cleared between rows, and the closing quote keeps
        // 'int' apart from 'int_text'.
        EXPECT_EQ(Logged(LogLevel::Warning, fmt::format("value '{}'", row.key)), present ? defaults : 0);
    }
}

TEST_F(RemoteConfigTest, MalformedOrMissingSourcesLeaveNoValues) {
    const fs::path& dir = _folder.Path();
    struct Case {
        const char* name;
        const char* text;  // nullptr: no file
        LogLevel level;
        bool fifo = false;  // a FIFO nobody writes to: opened the ordinary way, start-up would hang
    };
    // Nesting 100,000 levels deep could exhaust the stack of a recursive parser, so the load has
    // to refuse it and return. The string needs a name because cases keeps only its c_str()
    // pointer.
    const std::string deep =
        R"({"cradleMoveSpeed": )" + std::string(100000, '[') + std::string(100000, ']') + "}";
    // 42 is valid JSON but no object, and 1e400 is past the largest double, about 1.8e308. Only an
    // absent file is mere information.
    const Case cases[] = {
        {"truncated", R"({"adv_enabled": tr)", LogLevel::Warning},
        {"array", R"([1, 2, 3])", LogLevel::Warning},
        {"number", "42", LogLevel::Warning},
        {"empty", "", LogLevel::Warning},
        {"number past a double", R"({"cradleMoveSpeed": 1e400})", LogLevel::Warning},
        {"deeply nested", deep.c_str(), LogLevel::Warning},
        {"missing", nullptr, LogLevel::Info},
        {"fifo", nullptr, LogLevel::Warning, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so the record count below covers this case alone.
        _engine->LogRecords().Clear();
        const fs::path file = dir / (std::string(c.name) + ".json");
        // The temporary stream closes at the end of the statement, so the text is written out
        // before LoadFile reads it. The "empty" case has non-null text and so still creates a
        // file.
        if (c.text) std::ofstream(file) << c.text;
        if (c.fifo) {
            // Without the FIFO the path would simply be absent, which is the "missing" case.
            ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        }
        RemoteConfig config;
        // Gives the table a value to lose. This load comes after Clear(), so it must log nothing
        // itself or the single-record check fails.
        ASSERT_TRUE(config.LoadText(R"({"adv_enabled": false})"));
        EXPECT_FALSE(config.LoadFile(file.string()));
        EXPECT_EQ(config.Size(), 0u);  // values of an earlier load are gone too
        // The earlier load held false, so getting true shows that the default was used.
        EXPECT_TRUE(config.GetBool("adv_enabled", true));
        EXPECT_EQ(_engine->LogRecords().Records().size(), 1u);
        // With the size check above, this means the one record has the expected level and names
        // the file.
        EXPECT_EQ(Logged(c.level, file.string()), 1);
    }
    // A good file after a bad one loads normally.
    std::ofstream(dir / "good.json") << R"({"level_funnel": "c-a-c", "interstitial_mute_time": "30"})";
    RemoteConfig config;
    EXPECT_TRUE(config.LoadFile((dir / "good.json").string()));
    EXPECT_EQ(config.GetString("level_funnel", ""), "c-a-c");
    // The file holds "30" as text, and the float lookup converts it.
    EXPECT_EQ(config.GetFloat("interstitial_mute_time", 0.0f), 30.0f);
}

}  // namespace
}  // namespace sdk
