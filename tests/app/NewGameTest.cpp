// scripts/new-game in a temporary copy of the content: each controller's game loads, and the
// automatic player wins its level through injected fingers; bad names write nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/AppRun.h"
#include "support/TempFolder.h"

namespace nestwork_test {
namespace {

namespace fs = std::filesystem;

// Each test copies the assets into its own temporary folder, runs the script on that copy through
// NewGame and judges it by exit status, output and the files it leaves. The first test then plays
// the generated scene with RunApp, using the copy as the assets folder.
const fs::path SOURCE = NESTWORK_SOURCE_DIR;

// A copy of the tree's content (the assets folder) in which scripts/new-game writes.
struct ContentCopy {
    // A member is built before the constructor's body runs, so the folder is there when the body
    // copies into it.
    TempFolder dir{"new_game"};
    ContentCopy() { fs::copy(SOURCE / "assets", dir / "assets", fs::copy_options::recursive); }
    // The arguments go in unquoted so that one string can carry several options; a caller with
    // unusual characters quotes them itself, as the bad names below do.
    AppRun NewGame(const std::string& arguments) const {
        return RunProgram((SOURCE / "scripts" / "new-game").string(), arguments + " --root '" + dir.String() + "'");
    }
};

TEST(NewGame, EachControllersGameIsWonByTheAutomaticPlayer) {
    ContentCopy copy;
    for (const std::string controller : {"runner", "tap", "joystick"}) {
        SCOPED_TRACE(controller);
        const std::string name = "demo_" + controller;
        const AppRun made = copy.NewGame(name + " --controller " + controller);
        ASSERT_EQ(made.status, 0) << made.output;
        EXPECT_TRUE(fs::exists(copy.dir / "assets" / "samples" / name / (name + ".scene.json")));
        EXPECT_TRUE(fs::exists(copy.dir / "samples" / name / "README.md"));
        // The failed-runs folder lies in the copy too, so a lost run's recording stays with it.
        const AppRun won = RunApp("--assets '" + (copy.dir / "assets").string() +
                                  "' --headless --autoplay --failed-runs '" + (copy.dir / "failed").string() +
                                  "' --scene " + name);
        EXPECT_EQ(won.status, 0) << won.output;
        EXPECT_NE(won.output.find("level 1 won"), std::string::npos) << won.output;
        EXPECT_NE(won.output.find("with the " + controller + " controller"), std::string::npos) << won.output;
    }
}

TEST(NewGame, ANameThatIsTakenOrNotANameWritesNothing) {
    ContentCopy copy;
    // Made first so that the name is taken when the loop asks for it again.
    ASSERT_EQ(copy.NewGame("twice").status, 0);
    for (const char* bad : {"twice", "runner", "../up", "Capital", "with-dash", "9lives"}) {
        SCOPED_TRACE(bad);
        const AppRun run = copy.NewGame(std::string("'") + bad + "'");
        EXPECT_NE(run.status, 0) << run.output;
        EXPECT_NE(run.output.find("new-game:"), std::string::npos) << run.output;
    }
    // The README goes to samples/<name> under the root, so "../up" would come out as "up" directly
    // in the copy.
    EXPECT_FALSE(fs::exists(copy.dir / "up"));
    EXPECT_FALSE(fs::exists(copy.dir / "assets" / "samples" / "Capital"));
}

}  // namespace
}  // namespace nestwork_test
