// Preferences transactions: the writes of one step reach the file together at Commit() or not at
// all (abandoned, failed inside, or the process killed before the commit), nested steps join the
// outermost one, and reads inside see the values written so far.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/prefs/Preferences.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

class PreferencesTransactionTest : public ::testing::Test {
protected:
    void SetUp() override { Open(); }
    void TearDown() override {
        _prefs.reset();
        _engine.reset();
    }
    void Open() {
        _prefs.reset();
        _engine.reset();
        EngineOptions options;
        options.dataFolder = _dir.String();
        _engine.emplace(options);
        _prefs.emplace(_dir.String());
    }
    Preferences& P() { return *_prefs; }

    nestwork_test::TempFolder _dir{"prefs_tx"};
    std::optional<Engine> _engine;
    std::optional<Preferences> _prefs;
};

TEST_F(PreferencesTransactionTest, ACommittedStepIsSavedWholeAndAnAbandonedOneNotAtAll) {
    P().SetInt("money", 100);
    {
        Preferences::Transaction step(P(), "buying");
        P().SetInt("money", 40);
        P().SetString("unlocked", "a,b");
        EXPECT_EQ(P().GetInt("money"), 40) << "reads inside see the writes so far";
        EXPECT_TRUE(step.Commit());
    }
    {
        Preferences::Transaction step(P(), "buying again");
        P().SetInt("money", 0);
        P().DeleteKey("unlocked");
    }  // no Commit: rolled back
    EXPECT_EQ(P().GetInt("money"), 40);
    EXPECT_EQ(P().GetString("unlocked"), "a,b");
    Open();
    EXPECT_EQ(P().GetInt("money"), 40);
    EXPECT_EQ(P().GetString("unlocked"), "a,b");
}

TEST_F(PreferencesTransactionTest, NestedStepsJoinTheOutermostAndAnAbandonedInnerOneSpoilsIt) {
    {
        Preferences::Transaction outer(P(), "outer");
        P().SetInt("a", 1);
        {
            Preferences::Transaction inner(P(), "inner");
            P().SetInt("b", 2);
            EXPECT_TRUE(inner.Commit()) << "an inner commit only reports";
        }
        EXPECT_TRUE(outer.Commit());
    }
    EXPECT_EQ(P().GetInt("b"), 2);
    {
        Preferences::Transaction outer(P(), "outer");
        P().SetInt("a", 10);
        { Preferences::Transaction inner(P(), "inner"); }  // gave up
        EXPECT_FALSE(outer.Commit());
    }
    EXPECT_EQ(P().GetInt("a"), 1);
    EXPECT_EQ(_engine->LogRecords().Count(LogLevel::Error, "outer: an inner step failed"), 1);
    // The store works on normally afterwards, also for writes outside a transaction.
    EXPECT_TRUE(P().SetInt("a", 3));
    Open();
    EXPECT_EQ(P().GetInt("a"), 3);
}

TEST_F(PreferencesTransactionTest, AProcessKilledBeforeTheCommitLeavesTheValuesOfBefore) {
    P().SetInt("money", 100);
    _prefs.reset();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        alarm(30);
        Preferences prefs(_dir.String());
        Preferences::Transaction step(prefs, "buying");
        prefs.SetInt("money", 0);
        prefs.SetString("unlocked", "x");
        raise(SIGKILL);
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    Open();
    EXPECT_EQ(P().GetInt("money"), 100);
    EXPECT_FALSE(P().HasKey("unlocked"));
}

}  // namespace
}  // namespace engine
