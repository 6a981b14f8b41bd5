// SIGTERM and SIGINT end the program promptly and cleanly (the frame loop ends, the run says how
// far it got), whatever it was doing; a second signal ends it at once.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/AppRun.h"
#include "support/TempFolder.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Starts the program with `args`, output to /dev/null; its pid.
pid_t Start(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    const std::string app = nestwork_test::AppPath().string();
    argv.push_back(const_cast<char*>(app.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, app.c_str(), &files, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&files);
    return pid;
}

// Waits up to `limit` for `pid`; its wait status, or -1 (killed) when it did not end in time.
int WaitFor(pid_t pid, std::chrono::milliseconds limit) {
    const auto until = Clock::now() + limit;
    int status = 0;
    while (Clock::now() < until) {
        if (::waitpid(pid, &status, WNOHANG) == pid) return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return -1;
}

TEST(AppQuitSignalTest, TermAndIntEndARunningGameCleanlyAndPromptly) {
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        const nestwork_test::TempFolder dir("quit_signal");
        const pid_t pid = Start({"--headless", "--frames", "100000000", "--data-dir", dir.String()});
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(700));  // well into its frames
        const auto sent = Clock::now();
        ::kill(pid, signal);
        const int status = WaitFor(pid, std::chrono::milliseconds(3000));
        ASSERT_NE(status, -1) << "still running 3 s after the signal";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "not a clean end: " << status;
        EXPECT_LT(Clock::now() - sent, std::chrono::milliseconds(2500));
    }
}

TEST(AppQuitSignalTest, ASecondSignalEndsItAtOnce) {
    const nestwork_test::TempFolder dir("quit_twice");
    const pid_t pid = Start({"--headless", "--frames", "100000000", "--data-dir", dir.String()});
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    ::kill(pid, SIGTERM);
    ::kill(pid, SIGTERM);
    const int status = WaitFor(pid, std::chrono::milliseconds(3000));
    ASSERT_NE(status, -1);
    EXPECT_TRUE(WIFEXITED(status)) << status;
}

TEST(AppQuitSignalTest, ACaptureOfTheLargestFrameCountRunsUntilStopped) {
    // --frames 2147483647 once wrapped the loop's bound to a negative number: nothing was captured.
    const nestwork_test::TempFolder dir("huge_frames");
    const pid_t pid = Start({"--capture", (dir / "cap").string(), "--frames", "2147483647", "--data-dir",
                             (dir / "data").string()});
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    ::kill(pid, SIGTERM);
    ASSERT_NE(WaitFor(pid, std::chrono::milliseconds(4000)), -1);
    size_t pictures = 0;
    if (std::filesystem::exists(dir / "cap"))
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir / "cap"))
            pictures += entry.path().extension() == ".png";
    EXPECT_GT(pictures, 0u);
}

}  // namespace
