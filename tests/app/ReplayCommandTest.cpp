// The game's --record and --replay: an automatic run and a plain one replay to the recorded
// state, a changed seed or input is caught at its frame, a lost automatic run leaves a file that
// replays it, and a broken recording is a clear error.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/input/InputRecording.h"
#include "support/AppRun.h"
#include "support/TempFolder.h"

namespace nestwork_test {
namespace {

namespace fs = std::filesystem;

// Runs the program through RunApp to record a run into a temporary folder, then runs it again to
// replay that file, and reads the outcome from exit status and output. Status 0 means that the
// replay matched, 1 that it differed (or that an automatic run was lost), and 2 that the recording
// or the options were unusable. One test also loads a recording in-process, alters it and saves it
// again. Quoted wraps a path in single quotes for the argument string, so the path itself must
// contain none.
std::string Quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

TEST(ReplayCommand, AnAutomaticRunReplaysHeadlessToTheRecordedState) {
    TempFolder dir("replay_autoplay");
    const fs::path file = dir / "run.replay";
    const AppRun recorded = RunApp("--headless --autoplay --record " + Quoted(file));
    ASSERT_EQ(recorded.status, 0) << recorded.output;
    EXPECT_NE(recorded.output.find("recorded: " + file.string()), std::string::npos) << recorded.output;
    const AppRun replayed = RunApp("--replay " + Quoted(file) + " --headless");
    EXPECT_EQ(replayed.status, 0) << replayed.output;
    EXPECT_NE(replayed.output.find("checks matched, final state hash"), std::string::npos) << replayed.output;
    EXPECT_NE(replayed.output.find("(the recording's)"), std::string::npos) << replayed.output;
}

TEST(ReplayCommand, ARunDrawnOffscreenReplaysLikeTheHeadlessRecording) {
    TempFolder dir("replay_offscreen");
    const fs::path file = dir / "run.replay";
    ASSERT_EQ(RunApp("--headless --frames 45 --hash-every 5 --record " + Quoted(file)).status, 0);
    // No --headless here: the recording was made without drawing, and drawing the replay must not
    // change its state. 45 frames checked every 5 give 9 checks, and one more makes the 10.
    const AppRun replayed = RunApp("--replay " + Quoted(file) + " --screenshot " + Quoted(dir / "end.png"));
    EXPECT_EQ(replayed.status, 0) << replayed.output;
    EXPECT_NE(replayed.output.find("45 of 45 frames, 10 checks matched"), std::string::npos) << replayed.output;
    EXPECT_TRUE(fs::exists(dir / "end.png"));
}

// The recording of an automatic run, checked every frame, changed by `change`: the replay says
// at which frame it first differs.
TEST(ReplayCommand, AChangedSeedOrInputIsCaughtAtTheFrameItChanges) {
    TempFolder dir("replay_changed");
    const fs::path file = dir / "run.replay";
    // A check at every frame pins a difference to the frame where it begins; a wider interval
    // could report it some frames late.
    ASSERT_EQ(RunApp("--headless --autoplay --hash-every 1 --record " + Quoted(file)).status, 0);
    engine::InputRecording recording;
    std::string error;
    ASSERT_TRUE(engine::InputRecording::Load(file.string(), recording, error)) << error;
    // The cases below take the frame of the first event, so there must be one.
    ASSERT_FALSE(recording.events.empty());
    // Run on the spot, so that it can return from inside the loop. The -1 is an int64_t to agree
    // with the other return's type, and the assertion below turns it into a failure.
    const int64_t firstPress = [&] {
        for (const auto& e : recording.events)
            if (e.event.kind == engine::InputEventKind::PointerDown) return e.frame;
        return int64_t{-1};
    }();
    ASSERT_GE(firstPress, 0);
    const struct {
        const char* what;
        std::function<void(engine::InputRecording&)> change;
        int64_t frame;
    } cases[] = {
        {"another seed", [](engine::InputRecording& r) { r.header["seed"] = r.header["seed"].get<uint32_t>() + 1; }, 0},
        {"no input at all", [](engine::InputRecording& r) { r.events.clear(); }, recording.events.front().frame},
        {"the first press 60 pixels off",
         [&](engine::InputRecording& r) {
             // Everything from the press onwards moves by the same 60 pixels, so the finger's path
             // keeps its shape, and the frames before the press still match.
             for (auto& e : r.events)
                 if (e.frame >= firstPress) e.event.position.y += 60.0f;
         },
         firstPress},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case changes its own copy, so the changes do not add up.
        engine::InputRecording changed = recording;
        c.change(changed);
        const fs::path changedFile = dir / "changed.replay";
        ASSERT_TRUE(changed.Save(changedFile.string(), error)) << error;
        const AppRun replayed = RunApp("--replay " + Quoted(changedFile) + " --headless");
        EXPECT_EQ(replayed.status, 1) << replayed.output;
        // The space after the number keeps frame 1 from matching a report of frame 12.
        EXPECT_NE(replayed.output.find("replay differs from the recording at frame " + std::to_string(c.frame) + " "),
                  std::string::npos)
            << replayed.output;
    }
}

TEST(ReplayCommand, ALostAutomaticRunLeavesARecordingThatReplaysIt) {
    TempFolder dir("replay_lost");
    // The house game's player on a scene without a level to play: lost at once.
    const AppRun lost = RunApp("--headless --autoplay --scene gallery --failed-runs " + Quoted(dir / "failed"));
    ASSERT_EQ(lost.status, 1) << lost.output;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir / "failed")) files.push_back(entry.path());
    // Exactly one file for one lost run; fatal, since files[0] is used from here on.
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].extension(), ".replay");
    EXPECT_NE(lost.output.find("the lost run is recorded in " + files[0].string()), std::string::npos) << lost.output;
    const AppRun replayed = RunApp("--replay " + Quoted(files[0]) + " --headless");
    // The replayed run is lost again, yet the status is 0: a replay is judged by whether it
    // matches and not by whether the level is won.
    EXPECT_EQ(replayed.status, 0) << replayed.output;
    EXPECT_NE(replayed.output.find("(the recording's)"), std::string::npos) << replayed.output;
}

TEST(ReplayCommand, ABadRecordingOrOptionIsAClearError) {
    TempFolder dir("replay_bad");
    std::ofstream(dir / "broken.replay") << "{\"nestworkReplay\":1,\"header\":{}}\n{\"f\":2,\"e\":\"jump\"}\n";
    // Each line can be read, but the header is empty, so this one fails later, for want of a scene
    // and seed.
    std::ofstream(dir / "foreign.replay") << "{\"nestworkReplay\":1,\"header\":{}}\n{\"frames\":0}\n";
    // The case with both options uses the broken file and still expects the complaint about the
    // options, so they have to be checked before the recording is read.
    const struct {
        std::string arguments;
        std::string says;
    } cases[] = {
        {"--replay " + Quoted(dir / "missing.replay"), "cannot open"},
        {"--replay " + Quoted(dir / "broken.replay"), "broken.replay line 2: \"e\" is not an event kind"},
        {"--replay " + Quoted(dir / "foreign.replay"), "names no scene or seed"},
        {"--replay " + Quoted(dir / "broken.replay") + " --record " + Quoted(dir / "again.replay"),
         "--replay and --record together"},
        {"--record " + Quoted(dir / "no" / "such" / "run.replay"), "--record: the folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const AppRun run = RunApp(c.arguments + " --headless");
        // Status 2 sets an unusable request apart from a replay that ran and differed, which gives
        // 1.
        EXPECT_EQ(run.status, 2) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    }
}

}  // namespace
}  // namespace nestwork_test
