// The game app's command line: it runs the sample scene by default, prints its summary line,
// and exits with status 2 and the loader's error when the first scene is broken.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/AppRun.h"
#include "support/TempFolder.h"

namespace {

using nestwork_test::AppRun;
using nestwork_test::RunApp;
const std::filesystem::path APP = nestwork_test::AppPath();

class AppCommandLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(APP)) GTEST_SKIP() << "build the nestwork target first";
    }
    nestwork_test::TempFolder temp{"app"};
    std::filesystem::path folder = temp.Path();
};

TEST_F(AppCommandLineTest, RunsTheSampleSceneAndPrintsItsSummaryOnlyWhenVerbose) {
    const AppRun run = RunApp("--headless --frames 10 --data-dir '" + folder.string() + "' --seed 3 -v");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("frames: 10, game time: 0.17 s\n"), std::string::npos) << run.output;
    const AppRun quiet = RunApp("--headless --frames 10 --data-dir '" + folder.string() + "' --seed 3");
    EXPECT_EQ(quiet.status, 0) << quiet.output;
    EXPECT_EQ(quiet.output.find("frames:"), std::string::npos) << quiet.output;
}

TEST_F(AppCommandLineTest, AnUnknownSceneIsSaidAtOnceWithTheScenesThereAre) {
    const AppRun run = RunApp("--scene nosuch --data-dir '" + folder.string() + "'");
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find("no scene file 'scenes/nosuch.scene.json'"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("the scenes are: gallery, idle, main, runner"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("automatic player"), std::string::npos) << "nothing announced first";
    const AppRun help = RunApp("--help");
    EXPECT_NE(help.output.find("idle, runner, gallery"), std::string::npos) << help.output;
}

TEST_F(AppCommandLineTest, TheConsoleShowsInfoOnlyWhenVerboseAndDebugOnlyWhenVeryVerbose) {
    // One level played: the run logs info (the funnel, the curtain) and debug lines (haptics).
    const std::string play = " --autoplay --levels 1 --data-dir '" + folder.string() + "'";
    struct Case {
        const char* flags;
        bool info;
        bool debug;
    };
    for (const Case& c : {Case{"", false, false}, Case{"--verbose", true, false}, Case{"-vv", true, true}}) {
        SCOPED_TRACE(c.flags);
        const AppRun run = RunApp(c.flags + play);
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(run.output.find("[info]") != std::string::npos, c.info) << run.output;
        EXPECT_EQ(run.output.find("[debug] Haptics: ") != std::string::npos, c.debug) << run.output;
        EXPECT_EQ(run.output.find("[warning]"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("summary: won 1 of 1 levels"), std::string::npos) << run.output;
    }
}

TEST_F(AppCommandLineTest, ABrokenFirstSceneExitsWithTheLoadersError) {
    const std::filesystem::path bad = folder / "bad.scene.json";
    std::ofstream(bad) << R"({"objects": [{"name": "A", "components": [{"type": "NoSuchComponent"}]}]})";
    AppRun run =
        RunApp("--headless --frames 10 --data-dir '" + folder.string() + "' --scene '" + bad.string() + "'");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(
        run.output.find("object 'A', component 'NoSuchComponent': unknown component type 'NoSuchComponent'"),
        std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("frames:"), std::string::npos);
    run = RunApp("--headless --data-dir '" + folder.string() + "' --scene scenes/none.scene.json");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("no scene file 'scenes/none.scene.json'"), std::string::npos) << run.output;
}

}  // namespace

namespace {

TEST_F(AppCommandLineTest, TheSocialDumpShowsWhatTheGameToldTheSocialSdk) {
    const std::string data = "--data-dir '" + folder.string() + "'";
    ASSERT_EQ(RunApp("--headless --frames 5 " + data).status, 0);
    const AppRun dump = RunApp("--social-dump " + data);
    EXPECT_EQ(dump.status, 0) << dump.output;
    EXPECT_NE(dump.output.find(R"("kind":"init")"), std::string::npos) << dump.output;
    EXPECT_NE(dump.output.find(R"("kind":"activate_app")"), std::string::npos) << dump.output;
    EXPECT_EQ(dump.output.find("frames:"), std::string::npos) << "the dump does not run the game";
}

// Byte 18 of an SQLite file's header: 2 for a file in WAL mode (how durable stores are kept).
int FileFormatVersion(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    char header[20] = {};
    if (!in.read(header, sizeof header)) return -1;
    return header[18];
}

// The automatic player on a folder the player named (the kill soak's way) writes every store as
// real play does; on a folder of its own it plays on with its saved values from level to level
// and leaves nothing behind. Both runs end with the speed line.
TEST_F(AppCommandLineTest, AutoplaySavesDurablyToANamedFolderAndThrowsItsOwnFolderAway) {
    const std::filesystem::path named = folder / "named";
    const AppRun run = RunApp("--headless --autoplay --levels 1 --data-dir '" + named.string() + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    for (const char* file : {"prefs.sqlite", "analytics.sqlite", "social.sqlite"})
        EXPECT_EQ(FileFormatVersion(named / file), 2) << file << " is not in WAL mode";
    EXPECT_NE(run.output.find("x real time\n"), std::string::npos) << run.output;

    const std::filesystem::path temp = folder / "temp";
    std::filesystem::create_directories(temp);
    const AppRun own = RunApp("--headless --autoplay --levels 2", "TMPDIR='" + temp.string() + "'");
    EXPECT_EQ(own.status, 0) << own.output;
    // Level 2 starts from the level and the money level 1 saved, and its store visit spends them.
    EXPECT_NE(own.output.find("level 1 won"), std::string::npos) << own.output;
    EXPECT_NE(own.output.find("level 2 won"), std::string::npos) << own.output;
    EXPECT_NE(own.output.find("summary: won 2 of 2 levels"), std::string::npos) << own.output;
    EXPECT_TRUE(std::filesystem::is_empty(temp)) << "the run's own folder is removed";
}

// No temporary folder to be had (TMPDIR names none): the automatic player says so and plays
// nothing, rather than crashing or playing on the player's own saved data.
TEST_F(AppCommandLineTest, AutoplayWithoutATemporaryFolderRefusesToTouchThePlayersData) {
    const std::filesystem::path home = folder / "home";
    const AppRun run =
        RunApp("--headless --autoplay --levels 1",
               "TMPDIR='" + (folder / "missing").string() + "' XDG_DATA_HOME='" + home.string() + "'");
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find("needs a data folder of its own"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("--data-dir"), std::string::npos) << run.output;
    EXPECT_FALSE(std::filesystem::exists(home)) << "the player's data folder was touched";
}

TEST_F(AppCommandLineTest, CaptureWritesTransparentFramesOrSaysWhyNot) {
    const std::string data = "--data-dir '" + (folder / "data").string() + "'";
    const std::filesystem::path shots = folder / "shots";
    const AppRun run = RunApp("--capture '" + shots.string() + "' --frames 3 " + data);
    if (run.output.find("no offscreen OpenGL") != std::string::npos) GTEST_SKIP() << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("capture: 3 frames with a transparent background in"), std::string::npos)
        << run.output;
    for (const char* file : {"0000 shot.png", "0001 shot.png", "0002 shot.png"})
        EXPECT_TRUE(std::filesystem::exists(shots / "Screenshots" / file)) << file;
    EXPECT_FALSE(std::filesystem::exists(shots / "Screenshots" / "0003 shot.png"));

    std::ofstream(folder / "file") << "not a folder";
    const AppRun bad = RunApp("--capture '" + (folder / "file" / "shots").string() + "' --frames 3 " + data);
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.output.find("capture: cannot make the folder"), std::string::npos) << bad.output;
}

}  // namespace
