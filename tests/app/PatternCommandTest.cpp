// The pattern command (nestwork --spawn-pattern): every committed pattern is what its settings
// make today, copies are written as instances of the prefab, and bad requests write nothing.
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/tools/PatternCommand.h"
#include "support/GameTestFixture.h"
#include "support/TempFolder.h"

namespace nestwork_test {
namespace {

namespace fs = std::filesystem;
using Nestwork::Tools::DefaultPatternOutput;
using Nestwork::Tools::SpawnPatternToFile;

nlohmann::json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, /*allow_exceptions*/ false);
}

// Every object of a written pattern that is an instance of `prefab`.
int Instances(const nlohmann::json& node, const std::string& prefab) {
    int n = node.value("template", "") == prefab ? 1 : 0;
    if (node.contains("children"))
        for (const auto& child : node["children"]) n += Instances(child, prefab);
    return n;
}

class PatternCommandTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        StartEngine(/*developmentMode*/ true);
    }
    TempFolder _out{"pattern_command"};
};

TEST_F(PatternCommandTest, EveryCommittedPatternIsWhatItsSettingsMake) {
    const fs::path patterns = fs::path(E().Application().assetsPath) / "samples" / "runner" / "patterns";
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(patterns)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".spawner.template.json") == std::string::npos) continue;
        SCOPED_TRACE(name);
        const std::string settings = "samples/runner/patterns/" + name;
        const auto written = _out / DefaultPatternOutput(name);
        StartEngine(true);
        const auto r = SpawnPatternToFile(E(), settings, written.string());
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_GT(r.copies, 0);
        const nlohmann::json made = ReadJson(written);
        const nlohmann::json committed =
            ReadJson(fs::path(E().Application().assetsPath) / DefaultPatternOutput(settings));
        EXPECT_EQ(made, committed) << "run: nestwork --spawn-pattern " << settings;
        EXPECT_EQ(Instances(made["root"], "samples/runner/coin.template.json"), r.copies);
        ++checked;
    }
    EXPECT_GE(checked, 6) << "line, square, circle, disc, spiral and cube";
}

TEST_F(PatternCommandTest, ADiscIsWrittenAsItsRingsOfPrefabInstances) {
    const auto file = _out / "disc.template.json";
    const auto r = SpawnPatternToFile(E(), "samples/runner/patterns/coins_disc.spawner.template.json", file.string());
    ASSERT_TRUE(r.ok) << r.error;
    const nlohmann::json doc = ReadJson(file);
    const auto& root = doc["root"];
    EXPECT_EQ(root["name"], "Disc Pattern");
    EXPECT_EQ(root["transform"]["rotation"], nlohmann::json::array({90.0, 0.0, 0.0})) << "as the tool lies";
    ASSERT_EQ(root["children"].size(), 3u);
    std::vector<size_t> counts;
    for (const auto& ring : root["children"]) {
        EXPECT_EQ(ring["name"], "Circle Pattern");
        EXPECT_FALSE(ring.contains("template"));
        counts.push_back(ring["children"].size());
    }
    EXPECT_EQ(counts, (std::vector<size_t>{12, 8, 4}));
    const auto& first = root["children"][0]["children"][0];
    EXPECT_EQ(first["template"], "samples/runner/coin.template.json");
    EXPECT_EQ(first["name"], "Point_0");
    EXPECT_EQ(first["transform"]["position"], nlohmann::json::array({0.0, 2.4, 0.0}));
}

TEST_F(PatternCommandTest, BadRequestsSayWhyAndWriteNothing) {
    const auto file = _out / "nothing.template.json";
    struct Case {
        std::string settings;
        const char* why;
    };
    for (const Case& c :
         {Case{"samples/runner/patterns/missing.spawner.template.json", "missing.spawner.template.json"},
          Case{"samples/runner/coin.template.json", "no ObjectSpawnerEditorTool"},
          Case{"../outside.template.json", "outside"}}) {
        const auto r = SpawnPatternToFile(E(), c.settings, file.string());
        EXPECT_FALSE(r.ok) << c.settings;
        EXPECT_NE(r.error.find(c.why), std::string::npos) << r.error;
        EXPECT_FALSE(fs::exists(file)) << c.settings;
    }
    StartEngine(/*developmentMode*/ false);
    const auto r = SpawnPatternToFile(E(), "samples/runner/patterns/coins_line.spawner.template.json", file.string());
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(DefaultPatternOutput("a/b.spawner.template.json"), "a/b.template.json");
    EXPECT_EQ(DefaultPatternOutput("a/b.template.json"), "a/b.pattern.template.json");
}

}  // namespace
}  // namespace nestwork_test
