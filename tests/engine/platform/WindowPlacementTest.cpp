// The desktop shell: the window's size and position kept between runs (read back, refused when
// unusable, restored by a window that opens), and the keys that quit.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/platform/DesktopShortcuts.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowPlacement.h"
#include "support/TempFolder.h"

namespace {

using engine::KeyCode;
using engine::platform::DesktopShortcuts;
using engine::platform::WindowPlacement;

// One path and one error string serve the whole test: a good placement makes the round trip first,
// then each bad text overwrites the same file, and last come a file and a folder that do not
// exist.
TEST(WindowPlacementTest, ASavedPlacementReadsBackAndUnusableFilesAreRefusedWithTheReason) {
    nestwork_test::TempFolder dir("placement");
    const std::string path = (dir / "window.json").string();
    // The negative x is deliberate: a position left of the origin is valid and has to come back
    // with its sign.
    const WindowPlacement saved{.x = -30, .y = 45, .width = 600, .height = 1000};
    std::string error;
    ASSERT_TRUE(saved.Save(path, error)) << error;
    WindowPlacement read;
    ASSERT_TRUE(WindowPlacement::Load(path, read, error)) << error;
    EXPECT_EQ(read.x, -30);
    EXPECT_EQ(read.y, 45);
    EXPECT_EQ(read.width, 600);
    EXPECT_EQ(read.height, 1000);

    struct Case {
        const char* text;
        const char* reason;
    };
    // Reasons are matched as substrings, so the limits printed after "outside" are not fixed here.
    // The oversized numbers must be quoted in full, which rules out narrowing before the range
    // check: 9999999999 cut to 32 bits would become 1410065407, an ordinary-looking value.
    const Case cases[] = {
        {"", "not a JSON object"},
        {"{\"x\": 1, \"y\": 2, \"width\": 540", "not a JSON object"},
        {"[1, 2, 540, 960]", "not a JSON object"},
        {R"({"x": 1, "y": 2, "width": 540})", "'height' is missing"},
        {R"({"x": 1, "y": 2, "width": "540", "height": 960})", "'width' is missing or not a whole number"},
        {R"({"x": 1, "y": 2, "width": 540.5, "height": 960})", "'width' is missing or not a whole number"},
        {R"({"x": 1, "y": 2, "width": 0, "height": 960})", "'width' is 0, outside"},
        {R"({"x": 1, "y": 2, "width": 540, "height": 99999999999})", "'height' is 99999999999, outside"},
        {R"({"x": 9999999999, "y": 2, "width": 540, "height": 960})", "'x' is 9999999999, outside"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before Load reads it.
        std::ofstream(path, std::ios::trunc) << c.text;
        // The 7 is a marker. Several rows hold a valid x of 1 and fail on a later field, so a Load
        // that filled the output field by field would leave 1 here.
        WindowPlacement out{.x = 7};
        EXPECT_FALSE(WindowPlacement::Load(path, out, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(out.x, 7);  // untouched
    }
    // The error string still holds the last row's reason, so finding the new one shows that Load
    // replaced it.
    EXPECT_FALSE(WindowPlacement::Load((dir / "none.json").string(), read, error));
    EXPECT_NE(error.find("no such file"), std::string::npos);
    // Save does not create the parent folder; it reports failure.
    EXPECT_FALSE(saved.Save((dir / "missing" / "window.json").string(), error));
}

TEST(WindowPlacementTest, AFileThatIsNotASmallRegularFileIsRefusedWithoutBlocking) {
    nestwork_test::TempFolder dir("placement_special");
    const std::string fifo = (dir / "fifo.json").string();
    // Opening a FIFO for reading normally waits for a writer, and none ever comes here, so a plain
    // open would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dir / "zero.json");
    // Leading spaces are legal JSON and the object after them is a usable placement, so size is
    // the only ground for refusal.
    std::ofstream(dir / "huge.json") << std::string(100000, ' ') << R"({"x": 0, "y": 0, "width": 500, "height": 500})";
    // A good placement outside the data folder, linked into it, and one inside linked from beside it.
    nestwork_test::TempFolder elsewhere("placement_elsewhere");
    const std::string good = R"({"x": 10, "y": 20, "width": 500, "height": 600})";
    std::ofstream(elsewhere / "window.json") << good;
    std::filesystem::create_symlink(elsewhere / "window.json", dir / "outside.json");
    std::ofstream(dir / "real.json") << good;
    // The counterpart of outside.json: a link is accepted when its target lies in the same folder,
    // so being a link is not itself the reason for refusal.
    std::filesystem::create_symlink(dir / "real.json", dir / "inside.json");
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {fifo, "not a regular file"},                     // used to hang the window's opening forever
        {(dir / "zero.json").string(), "leads outside"},  // used to read until memory ran out
        {(dir / "huge.json").string(), "more than"},
        {(dir / "outside.json").string(), "leads outside"},  // its real path is not in the data folder
    };
    for (const auto& c : cases) {
        // Fresh for each case, so a reason left by the previous one cannot satisfy the check.
        WindowPlacement read;
        std::string error;
        EXPECT_FALSE(WindowPlacement::Load(c.path, read, error)) << c.path;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    WindowPlacement read;
    std::string error;
    ASSERT_TRUE(WindowPlacement::Load((dir / "inside.json").string(), read, error)) << error;
    EXPECT_EQ(read.width, 500);
}

// Size is limited to the area first, then the position is moved until the whole window fits. In
// the third case x becomes 1920 - 540 = 1380 and y becomes 30 + 1050 - 960 = 120. In the fourth
// the height is cut from 2000 to 1050, which leaves 30 as the only possible y.
TEST(WindowPlacementTest, ARememberedWindowIsFittedIntoTheDisplaysUsableArea) {
    const struct {
        WindowPlacement saved;
        WindowPlacement fitted;  // in a 1920 x 1050 area at (0, 30)
    } cases[] = {
        {{.x = 100, .y = 100, .width = 540, .height = 960}, {.x = 100, .y = 100, .width = 540, .height = 960}},
        {{.x = 0, .y = 0, .width = 16384, .height = 16384}, {.x = 0, .y = 30, .width = 1920, .height = 1050}},
        {{.x = 1800, .y = 900, .width = 540, .height = 960}, {.x = 1380, .y = 120, .width = 540, .height = 960}},
        {{.x = -500, .y = -500, .width = 540, .height = 2000}, {.x = 0, .y = 30, .width = 540, .height = 1050}},
    };
    for (const auto& c : cases) {
        const WindowPlacement got = c.saved.ClampedTo(0, 30, 1920, 1050);
        EXPECT_EQ(got.x, c.fitted.x);
        EXPECT_EQ(got.y, c.fitted.y);
        EXPECT_EQ(got.width, c.fitted.width);
        EXPECT_EQ(got.height, c.fitted.height);
    }
}

TEST(WindowPlacementTest, AWindowOpensAtTheSavedSizeAndSavesItWhenItCloses) {
    nestwork_test::TempFolder dir("placement_window");
    const std::string path = (dir / "window.json").string();
    std::string error;
    // The extra parentheses are needed because the preprocessor would otherwise split the macro
    // argument at the commas inside the braces.
    ASSERT_TRUE((WindowPlacement{.x = 0, .y = 0, .width = 300, .height = 500}.Save(path, error)));
    engine::platform::UseOffscreenVideoDriver();
    // Declared outside both blocks so that it outlives the windows and its log can still be read
    // after the second one closes.
    engine::Engine e;
    {
        // The requested 90 x 160 differs from the saved 300 x 500, so the checks show which one
        // won. The block's end destroys the window, and that is when the placement is saved.
        engine::platform::Window window(e,
                                        {.width = 90, .height = 160, .audio = false, .placementFile = path});
        if (!window.IsOpen()) GTEST_SKIP() << "no offscreen OpenGL here: " << window.Error();
        EXPECT_EQ(window.DrawableWidth(), 300);
        EXPECT_EQ(window.DrawableHeight(), 500);
        // With the original file gone while the window is open, the one loaded below can only have
        // been written at closing.
        std::remove(path.c_str());
    }
    WindowPlacement read;
    ASSERT_TRUE(WindowPlacement::Load(path, read, error)) << error;
    EXPECT_EQ(read.width, 300);
    EXPECT_EQ(read.height, 500);

    // A broken file: the default size, and the file is mended when the window closes.
    std::ofstream(path, std::ios::trunc) << "not json";
    {
        engine::platform::Window window(e,
                                        {.width = 200, .height = 320, .audio = false, .placementFile = path});
        ASSERT_TRUE(window.IsOpen());
        EXPECT_EQ(window.DrawableWidth(), 200);
    }
    EXPECT_TRUE(
        e.LogRecords().Contains(engine::LogLevel::Warning, "the saved size and position are not used"));
    ASSERT_TRUE(WindowPlacement::Load(path, read, error)) << error;
    // The default width is now in the file, so the broken text was replaced.
    EXPECT_EQ(read.width, 200);
}

TEST(DesktopShortcutsTest, EscapeAndControlQQuitAndNothingElseDoes) {
    struct Case {
        KeyCode key;
        bool control;
        bool quits;
    };
    // Escape quits with or without Control, while Q needs it. Control with W shows that the
    // modifier alone does not make a key quit.
    const Case cases[] = {
        {KeyCode::Escape, false, true}, {KeyCode::Escape, true, true}, {KeyCode::Q, true, true},
        {KeyCode::Q, false, false},     {KeyCode::W, true, false},     {KeyCode::Space, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(engine::KeyCodeName(c.key)) + (c.control ? " with Control" : ""));
        EXPECT_EQ(DesktopShortcuts::IsQuit(c.key, c.control), c.quits);
    }
}

}  // namespace
