// The pattern command (nestwork --spawn-pattern): every committed pattern is what its settings
// make today, copies are written as instances of the prefab, and bad requests write nothing.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <nlohmann/json.hpp>

#include "app/tools/PatternCommand.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "support/GameTestFixture.h"
#include "support/TempFolder.h"

namespace nestwork_test {
namespace {

namespace fs = std::filesystem;
using Nestwork::Tools::DefaultPatternOutput;
using Nestwork::Tools::SpawnPatternToFile;

// Calls SpawnPatternToFile on the fixture's engine and checks both sides of each request: the
// result it returns (ok, error, copies) and what then lies on disk. The small helpers read and
// write the files and count prefab instances in a written tree. SetUp starts the engine in
// development mode, which the command needs, and tests restart it where they want a fresh engine
// or the other mode. ReadJson does not throw on text that is no JSON: it yields a discarded value,
// which the comparisons then fail on.
nlohmann::json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, /*allow_exceptions*/ false);
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteText(const fs::path& file, const std::string& text) {
    // The unnamed stream is closed at the end of this statement, so the text is on disk before the
    // next read.
    std::ofstream(file) << text;
}

// Every object of a written pattern that is an instance of `prefab`.
int Instances(const nlohmann::json& node, const std::string& prefab) {
    // An object without a "template" key counts 0 but its children are still searched: a disc's
    // root and its three rings add nothing, and their 12 + 8 + 4 coins give 24.
    int n = node.value("template", "") == prefab ? 1 : 0;
    if (node.contains("children"))
        for (const auto& child : node["children"]) n += Instances(child, prefab);
    return n;
}

class PatternCommandTest : public GameTest {
protected:
    // The base fixture is set up before the engine starts. Development mode is needed because the
    // command refuses to write without it.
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
        // The folder also holds the written patterns beside their settings; only the settings are
        // run.
        if (name.find(".spawner.template.json") == std::string::npos) continue;
        SCOPED_TRACE(name);
        const std::string settings = "samples/runner/patterns/" + name;
        // Given the bare file name, the output keeps its usual name but lands in the temporary
        // folder: coins_disc.spawner.template.json becomes coins_disc.template.json there, and the
        // committed file is not touched.
        const auto written = _out / DefaultPatternOutput(name);
        // A fresh engine for each pattern, so that no result depends on the ones made before it,
        // whose order the directory iterator leaves open.
        StartEngine(true);
        const auto r = SpawnPatternToFile(E(), settings, written.string());
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_GT(r.copies, 0);
        const nlohmann::json made = ReadJson(written);
        const nlohmann::json committed =
            ReadJson(fs::path(E().Application().assetsPath) / DefaultPatternOutput(settings));
        // The whole documents are compared, the "generator" line included. It holds the settings
        // path as it was given, so a committed pattern has to be made with this same path relative
        // to the assets.
        EXPECT_EQ(made, committed) << "run: nestwork --spawn-pattern " << settings;
        EXPECT_EQ(Instances(made["root"], "samples/runner/coin.template.json"), r.copies);
        ++checked;
    }
    // Without a lower bound, a folder with no matching files would pass with nothing checked.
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
    // Fatal, since the lines below index into the children.
    ASSERT_EQ(root["children"].size(), 3u);
    std::vector<size_t> counts;
    for (const auto& ring : root["children"]) {
        EXPECT_EQ(ring["name"], "Circle Pattern");
        // A ring only groups its points; the prefab is named on the points themselves.
        EXPECT_FALSE(ring.contains("template"));
        counts.push_back(ring["children"].size());
    }
    // The order counts as well as the sizes: the first child is the ring of twelve, which the
    // lines below look into.
    EXPECT_EQ(counts, (std::vector<size_t>{12, 8, 4}));
    const auto& first = root["children"][0]["children"][0];
    EXPECT_EQ(first["template"], "samples/runner/coin.template.json");
    EXPECT_EQ(first["name"], "Point_0");
    // Numbers are compared exactly as doubles, so a float 2.4 written out with its widened digits
    // (2.4000000954) would not match.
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
        // All three requests share one output path, and it is checked after each, so a stray file
        // is blamed on the request that wrote it.
        const auto r = SpawnPatternToFile(E(), c.settings, file.string());
        EXPECT_FALSE(r.ok) << c.settings;
        EXPECT_NE(r.error.find(c.why), std::string::npos) << r.error;
        EXPECT_FALSE(fs::exists(file)) << c.settings;
    }
    StartEngine(/*developmentMode*/ false);
    // These settings are written without trouble in development mode, so the mode alone accounts
    // for this refusal.
    const auto r = SpawnPatternToFile(E(), "samples/runner/patterns/coins_line.spawner.template.json", file.string());
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(fs::exists(file));
    // ".spawner" is dropped from the name; where there is none, ".pattern" is put in instead, so
    // the output does not fall on the settings file itself.
    EXPECT_EQ(DefaultPatternOutput("a/b.spawner.template.json"), "a/b.template.json");
    EXPECT_EQ(DefaultPatternOutput("a/b.template.json"), "a/b.pattern.template.json");
}

TEST_F(PatternCommandTest, AFileItDidNotWriteIsLeftAsItIsUnlessOverwriteIsGiven) {
    const std::string settings = "samples/runner/patterns/coins_line.spawner.template.json";
    const std::string level = R"({"root": {"name": "Level 1", "children": []}})";
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> place;  // what is at the output before the run
        bool overwrite;
        const char* says;  // part of the refusal, or nullptr when the pattern is written
    };
    const fs::path elsewhere = _out / "elsewhere.template.json";
    // Each case sets up the output path through `place`; a null `says` means that the pattern must
    // be written.
    const Case cases[] = {
        {"nothing there", [](const fs::path&) {}, false, nullptr},
        {"a level's template", [&](const fs::path& f) { WriteText(f, level); }, false,
         "was not written by --spawn-pattern"},
        {"a level's template, --overwrite", [&](const fs::path& f) { WriteText(f, level); }, true, nullptr},
        {"a pattern written before",
         [&](const fs::path& f) { ASSERT_TRUE(SpawnPatternToFile(E(), settings, f.string()).ok); }, false, nullptr},
        {"a file that is no JSON", [](const fs::path& f) { WriteText(f, "not json {"); }, false,
         "was not written by --spawn-pattern"},
        {"a link to another file",
         [&](const fs::path& f) {
             WriteText(elsewhere, level);
             fs::create_symlink(elsewhere, f);
         },
         false, "is a link"},
        {"a link to another file, --overwrite",
         [&](const fs::path& f) {
             WriteText(elsewhere, level);
             fs::create_symlink(elsewhere, f);
         },
         true, nullptr},
        {"a folder", [](const fs::path& f) { fs::create_directory(f); }, false, "is a folder"},
        {"a FIFO", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }, false,
         "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartEngine(true);
        const fs::path file = _out / "out.template.json";
        std::error_code ec;
        // Removing a link removes the link and not its target, so the target is cleared
        // separately. The error code keeps a failed removal from throwing.
        fs::remove_all(file, ec);
        fs::remove(elsewhere, ec);
        c.place(file);
        // symlink_status looks at the link itself; plain status would follow it to its target.
        const bool wasThere = fs::symlink_status(file).type() != fs::file_type::not_found;
        // Only a regular file is read: opening a FIFO that has no writer would block the test. For
        // links, folders and FIFOs the text stays empty.
        const std::string before = fs::is_regular_file(fs::symlink_status(file)) ? ReadText(file) : "";
        const auto r = SpawnPatternToFile(E(), settings, file.string(), c.overwrite);
        if (!c.says) {
            ASSERT_TRUE(r.ok) << r.error;
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file))) << "a link is replaced, not followed";
            EXPECT_EQ(ReadJson(file)["generator"], "nestwork --spawn-pattern " + settings);
        } else {
            EXPECT_FALSE(r.ok);
            EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
            EXPECT_NE(r.error.find(file.string()), std::string::npos) << "names the file: " << r.error;
            // The refusal for a folder is not required to name the option.
            if (std::string(c.says) != "is a folder") {
                EXPECT_NE(r.error.find("--overwrite"), std::string::npos) << "names the option: " << r.error;
            }
            EXPECT_TRUE(wasThere);
            // Skipped where nothing was read above; a link's target is checked after the branches
            // instead.
            if (!before.empty()) {
                EXPECT_EQ(ReadText(file), before) << "left as it was";
            }
        }
        // The target was removed at the start of the round, so it exists only in the two link
        // cases, and must be unchanged whether the run was refused or replaced the link.
        if (fs::exists(elsewhere)) {
            EXPECT_EQ(ReadText(elsewhere), level) << "a link's file is never written";
        }
    }
}

TEST_F(PatternCommandTest, AnOutputThroughAFolderLinkedOutOfTheAssetsIsRefused) {
    // A small assets folder of its own: the coin, its material and line settings.
    const fs::path source = E().Application().assetsPath;
    // Two separate folders, so that a link from one to the other really leaves the assets.
    TempFolder assets{"pattern_assets"}, outside{"pattern_outside"};
    fs::create_directories(assets / "samples/runner/materials");
    for (const char* f : {"samples/runner/coin.template.json", "samples/runner/materials/coin.material.json",
                          "samples/runner/patterns/coins_line.spawner.template.json"}) {
        // copy_file does not create missing folders, so the parents come first.
        fs::create_directories((assets / f).parent_path());
        fs::copy_file(source / f, assets / f);
    }
    fs::create_directory_symlink(outside.Path(), assets / "linked");
    // Relative paths are now taken from the small folder, so "linked/..." goes through the link.
    E().GetSystem<engine::AssetDatabase>().SetRoot(assets.String());
    const std::string settings = "samples/runner/patterns/coins_line.spawner.template.json";
    // By its text this path stays inside the assets; only resolving the link shows where it ends.
    const auto r = SpawnPatternToFile(E(), settings, "linked/line.template.json");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("leads outside"), std::string::npos) << r.error;
    EXPECT_TRUE(fs::is_empty(outside.Path())) << "nothing written through the link";
    // Inside the folder the same request is written.
    const auto inside = SpawnPatternToFile(E(), settings, "samples/line.template.json");
    // The same settings succeed here, which shows that the refusal above came from the link and
    // not from something lacking in the small folder.
    ASSERT_TRUE(inside.ok) << inside.error;
    EXPECT_TRUE(fs::is_regular_file(assets / "samples/line.template.json"));
}

}  // namespace
}  // namespace nestwork_test
