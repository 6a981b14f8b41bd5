// FileWatcher: which watched files changed on disk, however an editor saves them, reported once
// their writes have settled.
#include "engine/platform/FileWatcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/TempFolder.h"

namespace nestwork_test {
namespace {

namespace fs = std::filesystem;
using engine::platform::FileWatcher;

// Changes real files in a temporary folder and checks what FileWatcher::Poll reports about them.
// The fixture creates two files, watches one and shortens the settle time; each test then writes,
// waits on the real clock and polls. The sleeps are chosen against the settle time, so changing
// one means checking the other.
void Write(const fs::path& file, const std::string& text) {
    // The temporary stream is closed at the end of the statement, so the text has left the stream
    // when Write returns.
    std::ofstream(file, std::ios::trunc) << text;
}

// Polls until something is reported or two seconds pass.
std::vector<std::string> PollUntilReported(FileWatcher& watcher) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < end) {
        std::vector<std::string> changed = watcher.Poll();
        // Returns the first non-empty poll, which need not hold every change made so far.
        if (!changed.empty()) return changed;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return {};
}

class FileWatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(watcher.Ok()) << watcher.Error();
        // The 80 ms sleeps in the tests rely on this 50 ms: they have to outlast it.
        watcher.SetSettleSeconds(0.05);
        // Both files exist before Watch is called, so creating them is not one of the changes
        // under test.
        Write(watched, "{}");
        Write(other, "{}");
        std::string error;
        ASSERT_TRUE(watcher.Watch(watched.string(), error)) << error;
    }

    // Members are built in this order and destroyed in reverse: the paths need dir, and the
    // watcher goes before the folder is removed.
    TempFolder dir{"file_watcher"};
    fs::path watched = dir / "level.template.json";
    fs::path other = dir / "other.template.json";
    FileWatcher watcher;
};

// Every way a save reaches the disk is one report of the watched file.
TEST_F(FileWatcherTest, EachWayOfSavingIsReportedOnce) {
    struct Save {
        const char* how;
        std::function<void()> save;
    };
    const std::vector<Save> saves = {
        {"written in place", [&] { Write(watched, "{\"a\": 1}"); }},
        {"replaced by a rename over it",
         [&] {
             Write(dir / "level.tmp", "{\"a\": 2}");
             // The rename puts a different file under the watched name, so a watch bound to the
             // old file alone would miss this save and the later ones.
             fs::rename(dir / "level.tmp", watched);
         }},
        {"deleted and made again",
         [&] {
             fs::remove(watched);
             Write(watched, "{\"a\": 3}");
         }},
        {"written in several steps",
         [&] {
             std::ofstream out(watched, std::ios::trunc);
             out << "{\"a\":" << std::flush;
             // The 10 ms pause is shorter than the 50 ms settle time, so both parts belong to one
             // report.
             std::this_thread::sleep_for(std::chrono::milliseconds(10));
             out << " 4}" << std::flush;
         }},
    };
    for (const Save& s : saves) {
        SCOPED_TRACE(s.how);
        s.save();
        const std::vector<std::string> changed = PollUntilReported(watcher);
        ASSERT_EQ(changed.size(), 1u);
        EXPECT_EQ(changed[0], watched.string());
        // Longer than the settle time, so a second report of the same save would be due by now.
        std::this_thread::sleep_for(std::chrono::milliseconds(80));
        EXPECT_TRUE(watcher.Poll().empty()) << "reported again without a new change";
    }
    // The path is still watched after its file was replaced, removed and made again.
    EXPECT_TRUE(watcher.IsWatched(watched.string()));
}

TEST_F(FileWatcherTest, OtherFilesOfTheFolderAreNotReported) {
    Write(other, "{\"b\": 1}");
    Write(dir / "new.png", "x");
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_TRUE(watcher.Poll().empty());
    EXPECT_FALSE(watcher.IsWatched(other.string()));
    EXPECT_EQ(watcher.WatchedCount(), 1u);
}

TEST_F(FileWatcherTest, AChangeIsReportedOnlyOnceItsWritesHaveSettled) {
    // Polling 50 ms after the write falls well inside 0.3 s, so the early poll must be empty and
    // the change must come later.
    watcher.SetSettleSeconds(0.3);
    Write(watched, "{\"half\":");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(watcher.Poll().empty()) << "reported while the file was still being written";
    const std::vector<std::string> changed = PollUntilReported(watcher);
    ASSERT_EQ(changed.size(), 1u);
}

TEST_F(FileWatcherTest, TwoFilesOfOneFolderAndAFolderThatDoesNotExist) {
    std::string error;
    ASSERT_TRUE(watcher.Watch(other.string(), error)) << error;
    EXPECT_TRUE(watcher.Watch(other.string(), error)) << "watching twice is fine";
    EXPECT_EQ(watcher.WatchedCount(), 2u);
    // Written in the opposite order to the Watch calls, so the expected order can come only from
    // the changes.
    Write(other, "{\"b\": 2}");
    Write(watched, "{\"a\": 2}");
    std::vector<std::string> changed = PollUntilReported(watcher);
    // The two writes may settle in different polls; this wait and one more poll collect the
    // second.
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
    for (const std::string& more : watcher.Poll()) changed.push_back(more);
    ASSERT_EQ(changed.size(), 2u);
    EXPECT_EQ(changed[0], other.string()) << "in the order they first changed";
    EXPECT_EQ(changed[1], watched.string());

    // Watching needs the folder to exist: the call returns false and names the folder in error.
    EXPECT_FALSE(watcher.Watch((dir / "no_such_folder" / "a.json").string(), error));
    EXPECT_NE(error.find("no_such_folder"), std::string::npos) << error;
}

}  // namespace
}  // namespace nestwork_test
