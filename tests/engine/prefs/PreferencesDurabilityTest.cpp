// Preferences durability: a child process writes in a loop and reports every write whose call
// has returned; the parent kills it with SIGKILL at a random moment, reopens the store and checks
// that every reported write is there and the file passes SQLite's integrity check. Values written
// together (SetInts) are found together after a kill at any moment.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>

#include "engine/prefs/Preferences.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Value written for write number i of a round, by type (i % 3).
std::string Key(int round, int i) {
    return "r" + std::to_string(round) + "/" + std::to_string(i);
}
float FloatOf(int i) {
    return static_cast<float>(i) + 0.25f;
}
std::string StringOf(int i) {
    return "value " + std::to_string(i);
}

[[noreturn]] void ChildWrites(const std::string& folder, int round, int reportFd) {
    alarm(60);  // never outlive a parent that failed to kill us
    Preferences prefs(folder);
    if (!prefs.IsPersistent()) _exit(3);
    for (int32_t i = 0;; ++i) {
        bool ok = false;
        switch (i % 3) {
            case 0:
                ok = prefs.SetInt(Key(round, i), i);
                break;
            case 1:
                ok = prefs.SetFloat(Key(round, i), FloatOf(i));
                break;
            case 2:
                ok = prefs.SetString(Key(round, i), StringOf(i));
                break;
        }
        ok = ok && prefs.SetInt("last", i);  // one key overwritten by every write
        if (!ok) _exit(2);
        if (write(reportFd, &i, sizeof i) != sizeof i) _exit(4);
    }
}

std::string IntegrityCheck(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return result;
}

TEST(PreferencesDurabilityTest, EveryReturnedWriteSurvivesSigkill) {
    const nestwork_test::TempFolder folder("prefs_kill");  // removed also when an assertion ends early
    const fs::path& dir = folder.Path();

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    std::mt19937 rng(seed);

    constexpr int ROUNDS = 4;
    int lastReported[ROUNDS];
    for (int round = 0; round < ROUNDS; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            ChildWrites(dir.string(), round, fds[1]);
        }
        close(fds[1]);

        // Let a random number of writes complete, then kill at a random moment of the next ones.
        const int killAfter = std::uniform_int_distribution<int>(1, 150)(rng);
        int reported = -1;
        int32_t value = 0;
        while (reported + 1 < killAfter && read(fds[0], &value, sizeof value) == sizeof value)
            reported = value;
        usleep(std::uniform_int_distribution<useconds_t>(0, 3000)(rng));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child exited by itself with " << WEXITSTATUS(status);
        // Reports written before the kill are still in the pipe.
        while (read(fds[0], &value, sizeof value) == sizeof value) reported = value;
        close(fds[0]);
        ASSERT_GE(reported, 0);
        lastReported[round] = reported;

        ASSERT_EQ(IntegrityCheck(dir / Preferences::FILE_NAME), "ok");
        Preferences prefs(dir.string());
        ASSERT_TRUE(prefs.IsPersistent());
        EXPECT_GE(prefs.GetInt("last", -1), reported);
        // Earlier rounds too: recovering from one kill must not lose what an earlier run wrote.
        for (int r = 0; r <= round; ++r) {
            for (int i = 0; i <= lastReported[r]; ++i) {
                SCOPED_TRACE(Key(r, i));
                switch (i % 3) {
                    case 0:
                        ASSERT_EQ(prefs.GetInt(Key(r, i), -1), i);
                        break;
                    case 1:
                        ASSERT_EQ(prefs.GetFloat(Key(r, i), -1.0f), FloatOf(i));
                        break;
                    case 2:
                        ASSERT_EQ(prefs.GetString(Key(r, i)), StringOf(i));
                        break;
                }
            }
        }
    }
}

// A stage and the amount paid into it, written together: amount = 3 x stage + 1 always.
[[noreturn]] void ChildWritesPairs(const std::string& folder, int reportFd) {
    alarm(60);
    Preferences prefs(folder);
    if (!prefs.IsPersistent()) _exit(3);
    for (int32_t i = 0;; ++i) {
        if (!prefs.SetInts({{"area", i}, {"area_money", 3 * i + 1}})) _exit(2);
        if (write(reportFd, &i, sizeof i) != sizeof i) _exit(4);
    }
}

TEST(PreferencesDurabilityTest, ValuesWrittenTogetherAreFoundTogetherAfterSigkill) {
    std::string pattern = (fs::temp_directory_path() / "prefs_pairs_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    struct RemoveOnExit {
        fs::path path;
        ~RemoveOnExit() { fs::remove_all(path); }
    } cleanup{dir};
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    std::mt19937 rng(seed);

    for (int round = 0; round < 6; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            ChildWritesPairs(dir.string(), fds[1]);
        }
        close(fds[1]);
        const int killAfter = std::uniform_int_distribution<int>(1, 60)(rng);
        int reported = -1;
        int32_t value = 0;
        while (reported + 1 < killAfter && read(fds[0], &value, sizeof value) == sizeof value)
            reported = value;
        usleep(std::uniform_int_distribution<useconds_t>(0, 3000)(rng));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child exited by itself with " << WEXITSTATUS(status);
        while (read(fds[0], &value, sizeof value) == sizeof value) reported = value;
        close(fds[0]);

        ASSERT_EQ(IntegrityCheck(dir / Preferences::FILE_NAME), "ok");
        Preferences prefs(dir.string());
        const int stage = prefs.GetInt("area", -1);
        EXPECT_GE(stage, reported);
        EXPECT_EQ(prefs.GetInt("area_money", -1), 3 * stage + 1) << "stage " << stage << " round " << round;
    }
}

}  // namespace
}  // namespace engine
