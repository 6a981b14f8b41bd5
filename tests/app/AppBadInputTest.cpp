// Bad input at the edges of the app: every unusable option value is one clear message and exit
// status 2; a named remote-configuration file must exist; --analytics-dump creates nothing and
// fails when it cannot read every report.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "sdk/analytics/AnalyticsOutbox.h"
#include "sdk/social/RecordingSocialSdk.h"
#include "support/AppRun.h"
#include "support/ReadOnlyFolder.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

using nestwork_test::AppRun;
using nestwork_test::RunApp;
const fs::path APP = nestwork_test::AppPath();

// Moves on by one character after a match, so overlapping matches count too: "aa" is found twice
// in "aaa".
size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Each test gets its own fixture and temporary folder; a skip in SetUp keeps the test body from
// running when the app is not built.
class AppBadInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(APP)) GTEST_SKIP() << "build the nestwork target first";
    }
    // The quotes keep a path with spaces together as one argument; the path itself must not
    // contain a single quote.
    std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }
    nestwork_test::TempFolder dir{"app_bad_input"};
};

TEST_F(AppBadInputTest, EveryUnusableOptionValueIsOneMessageAndStatusTwo) {
    std::ofstream(dir / "a_file") << "not a folder";
    // A pipe exists but is not a regular file. Opening one for reading normally blocks until a
    // writer comes, so an app that merely checked for existence could hang here.
    ASSERT_EQ(::mkfifo((dir / "fifo.json").c_str(), 0600), 0);
    // Shared by the cases that need a usable data folder and never created by the test, so its
    // absence after the loop shows that no run got as far as making it.
    const std::string data = " --data-dir " + Quoted(dir / "data");
    // The numbers sit outside the accepted ranges: 0 is refused for levels, which start at 1,
    // though frames may be 0, and 5000000000 exceeds the largest unsigned 32-bit value. Messages
    // are matched as parts of the output, so the surrounding wording may change.
    const struct {
        std::string arguments;
        std::string message;
    } cases[] = {
        {"--headless --frames abc" + data, "--frames: 'abc' is not a whole number from 0 to 2147483647"},
        {"--headless --frames -3" + data, "--frames: '-3' is not a whole number"},
        {"--autoplay --levels 0" + data, "--levels: '0' is not a whole number from 1 to 2147483647"},
        {"--headless --seed 5000000000" + data,
         "--seed: '5000000000' is not a whole number from 0 to 4294967295"},
        {"--headless --no-such-option" + data, "--no-such-option"},
        {"--headless --remote-config " + Quoted(dir / "missing.json") + data,
         "--remote-config: there is no file"},
        {"--headless --remote-config " + Quoted(dir / "fifo.json") + data, "is not a regular file"},
        {"--headless --data-dir " + Quoted(dir / "a_file"),
         "--data-dir " + (dir / "a_file").string() + " is a file, not a folder"},
        {"--analytics-dump --data-dir " + Quoted(dir / "a_file"), "is a file, not a folder"},
        {"--screenshot " + Quoted(dir / "no/such/folder/shot.png") + data, "--screenshot: the folder"},
        {"--capture " + Quoted(dir / "a_file") + " --frames 2" + data,
         "--capture " + (dir / "a_file").string() + " is a file, not a folder"},
        {"--headless --scene scenes/none.scene.json" + data, "no scene file 'scenes/none.scene.json'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const AppRun run = RunApp(c.arguments);
        EXPECT_EQ(run.status, 2) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        // Status 2 alone would not show that the run stopped early; the missing game time line
        // does.
        EXPECT_EQ(run.output.find("game time:"), std::string::npos) << "the game ran anyway";
    }
    EXPECT_FALSE(fs::exists(dir / "data")) << "nothing starts on a bad option";
    // The counterpart to the table: an option that ends without a game can still succeed.
    EXPECT_EQ(RunApp("--help").status, 0);
}

// The good case beside the missing file and the pipe above: success is status 0 with no message
// about the configuration file.
TEST_F(AppBadInputTest, ANamedRemoteConfigurationIsRead) {
    std::ofstream(dir / "remote.json") << R"({"isDebugMode": true})";
    const AppRun run = RunApp("--headless --frames 2 --data-dir " + Quoted(dir / "data") +
                              " --remote-config " + Quoted(dir / "remote.json"));
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("remote configuration file"), std::string::npos) << run.output;
}

// The two logs a dump prints: how to fill one with 150 entries, and how its lines read.
struct DumpCase {
    const char* option;
    const char* fileName;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*write150)(const std::string& folder);
    // Must occur exactly once in each printed entry, since its occurrences are counted as entries.
    const char* lineText;
};

// Takes each log through its states in one folder: absent, empty, complete, unreadable, damaged.
// The order matters, as each step uses what the one before left behind.
TEST_F(AppBadInputTest, TheDumpsCreateNothingAndFailWhenTheyCannotReadEveryEntry) {
    const DumpCase cases[] = {
        {"--analytics-dump", sdk::AnalyticsOutbox::FILE_NAME,
         [](const std::string& folder) {
             sdk::AnalyticsOutbox outbox(folder);
             sdk::AnalyticsParams params;
             // The long value makes the file span several 4096-byte blocks, so that the damage
             // below can hit the middle and leave the beginning intact.
             params.Add("key", std::string(200, 'k'));
             for (int i = 1; i <= 150; ++i) outbox.CustomEvent("head_is_bought", i, &params);
         },
         "\"name\":\"head_is_bought\""},
        {"--social-dump", sdk::RecordingSocialSdk::FILE_NAME,
         [](const std::string& folder) {
             sdk::RecordingSocialSdk social(folder);
             social.Init(nullptr, nullptr);
             // One fewer than 150, because the expected total includes an entry that comes from
             // Init.
             for (int i = 1; i <= 149; ++i)
                 social.LogAppEvent("head_is_bought", std::nullopt, {{"key", std::string(200, 'k')}});
         },
         "\"kind\":\""},
    };
    for (const DumpCase& c : cases) {
        SCOPED_TRACE(c.option);
        const std::string option = c.option;
        // Cuts off the two dashes, giving for example "analytics-dump_none".
        const fs::path folder = dir / (option.substr(2) + "_none");
        // No folder: an error, and still no folder.
        AppRun run = RunApp(option + " --data-dir " + Quoted(folder));
        // Status 1, not 2: the option is valid but the dump could not be done.
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find("no data folder"), std::string::npos) << run.output;
        EXPECT_FALSE(fs::exists(folder));
        // A folder without the file: an error, and the folder stays empty.
        fs::create_directories(folder);
        run = RunApp(option + " --data-dir " + Quoted(folder));
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_TRUE(fs::is_empty(folder));
        // A good file: every entry, status 0.
        c.write150(folder.string());
        run = RunApp(option + " --data-dir " + Quoted(folder));
        // Only the first 500 characters go into a failure message, as a full dump holds 150 long
        // entries.
        EXPECT_EQ(run.status, 0) << run.output.substr(0, 500);
        EXPECT_EQ(Count(run.output, c.lineText), 150u);
        // Unreadable (no permission): an error naming why, status 1.
        const fs::path file = folder / c.fileName;
        fs::permissions(file, fs::perms::none);
        if (::access(file.c_str(), R_OK) != 0) {  // root reads it anyway
            run = RunApp(option + " --data-dir " + Quoted(folder));
            EXPECT_EQ(run.status, 1) << run.output.substr(0, 500);
        }
        // The owner's access must be back before the file is read and rewritten below.
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
        // Damaged in the middle: what can be read is printed, and the status says it is not all.
        std::string bytes;
        {
            std::ifstream in(file, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        // Rounds down to a block boundary: 40960 bytes are 10 blocks, so block 5, at offset 20480,
        // is overwritten. The file keeps its length.
        const size_t page = 4096, middle = (bytes.size() / page / 2) * page;
        for (size_t i = 0; i < page; ++i) bytes[middle + i] = static_cast<char>(i * 13);
        // The temporary stream closes at the end of this statement, so the damaged bytes are on
        // file before the app runs.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        const auto listing = [&] {
            std::vector<std::string> names;
            for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
            // Directory iteration has no fixed order; sorting makes the two listings comparable.
            std::sort(names.begin(), names.end());
            return names;
        };
        // Taken after the damage and just before the run, so any difference, such as an extra side
        // file, comes from the dump.
        const std::vector<std::string> before = listing();
        run = RunApp(option + " --data-dir " + Quoted(folder));
        EXPECT_EQ(run.status, 1) << run.output.substr(0, 500);
        EXPECT_NE(run.output.find("is damaged"), std::string::npos) << run.output.substr(0, 500);
        EXPECT_LT(Count(run.output, c.lineText), 150u);
        EXPECT_EQ(listing(), before) << "a dump changes nothing";
    }
}

TEST_F(AppBadInputTest, AReadOnlyDataFolderIsOneMessageAndTheGameRunsOn) {
    fs::create_directories(dir / "data");
    // This run fills the folder while it is still writable, so the second run meets existing data
    // it cannot change.
    ASSERT_EQ(RunApp("--headless --frames 30 --data-dir " + Quoted(dir / "data")).status, 0);
    nestwork_test::ReadOnlyFolder readOnly(dir / "data");
    if (!readOnly.Ok()) GTEST_SKIP() << "cannot make a folder read-only here";
    const AppRun run = RunApp("--headless --frames 30 --data-dir " + Quoted(dir / "data"));
    EXPECT_EQ(run.status, 0) << run.output;
    // One warning is for the folder; each "No remote funnel" line allows one more. If that line
    // appears once, exactly two warnings are expected.
    EXPECT_EQ(Count(run.output, "[warning]"), 1u + Count(run.output, "No remote funnel")) << run.output;
    EXPECT_EQ(Count(run.output, "is read-only"), 1u) << run.output;
    EXPECT_EQ(Count(run.output, "[error]"), 0u) << run.output;
}

}  // namespace
