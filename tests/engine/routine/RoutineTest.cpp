/*
 * Starts coroutines on a component and advances the engine by hand, checking after each step how
 * far they have come. The coroutine bodies add an entry to a Tracker's log when they run on, so
 * its last entry tells where they are suspended. A Guard among the locals of Waits records when
 * the coroutine's frame is released. The tests go through the kinds of wait, one routine awaiting
 * another, and the ways a routine can end early or be refused a start.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/routine/Routine.h"

using namespace engine;

namespace {

struct Host : Component {};

struct Tracker {
    std::vector<std::string> log;
    bool destroyed = false;
};

// Its destructor runs when the coroutine's locals are destroyed, whether the body ran to its end
// or was stopped at a wait.
struct Guard {
    Tracker* t;
    ~Guard() { t->destroyed = true; }
};

Routine Waits(Tracker* t) {
    Guard g{t};
    t->log.push_back("begin");
    co_await NextFrame();
    t->log.push_back("frame");
    co_await WaitForSeconds(0.5);
    t->log.push_back("seconds");
    co_await WaitForSecondsRealtime(0.5);
    t->log.push_back("realtime");
    co_await WaitForFixedUpdate();
    t->log.push_back("fixed");
}

Routine Inner(Tracker* t) {
    t->log.push_back("inner-begin");
    co_await NextFrame();
    t->log.push_back("inner-end");
}

Routine Outer(Tracker* t) {
    co_await Inner(t);
    t->log.push_back("outer-after");
}

}  // namespace

TEST(RoutineTest, RunsSynchronouslyToTheFirstWaitAndResumesOnSchedule) {
    Engine e;
    Tracker t;
    auto* host = e.ActiveScene().CreateObject("h")->AddComponent<Host>();
    host->StartRoutine(Waits(&t));
    EXPECT_EQ(t.log, (std::vector<std::string>{"begin"}));
    e.Step(0.1f);
    EXPECT_EQ(t.log.back(), "frame");
    // The 0.5 s wait began in the step that logged "frame". Four steps of 0.1 s make 0.4 s, and
    // the fifth completes it.
    e.StepFrames(4, 0.1f);  // 0.4 s: not yet
    EXPECT_EQ(t.log.back(), "frame");
    e.Step(0.1f);
    EXPECT_EQ(t.log.back(), "seconds");
    e.Time().timeScale = 0.0f;  // real-time waits ignore the time scale
    // With a time scale of 0 scaled time stands still, yet five steps of 0.1 s complete the
    // real-time wait.
    e.StepFrames(5, 0.1f);
    EXPECT_EQ(t.log.back(), "realtime");
    e.Time().timeScale = 1.0f;
    e.Step(0.01f);  // no fixed step yet
    EXPECT_EQ(t.log.back(), "realtime");
    e.Step(0.02f);
    EXPECT_EQ(t.log.back(), "fixed");
    e.Step(0.02f);
    EXPECT_TRUE(t.destroyed);
    EXPECT_EQ(e.Routines().Count(), 0u);
}

TEST(RoutineTest, EndsWithItsObjectDeactivatedOrDestroyedReleasingLocals) {
    for (bool destroy : {false, true}) {
        Engine e;
        Tracker t;
        GameObject* go = e.ActiveScene().CreateObject("h");
        go->AddComponent<Host>()->StartRoutine(Waits(&t));
        if (destroy)
            e.DestroyImmediate(go);
        else
            go->SetActive(false);
        // Checked before any further step: the locals are released within the call that ends the
        // routine, not in a later frame.
        EXPECT_TRUE(t.destroyed) << destroy;
        e.StepFrames(3);
        EXPECT_EQ(t.log.size(), 1u) << destroy;
    }
}

TEST(RoutineTest, AwaitingARoutineRunsItInLine) {
    Engine e;
    Tracker t;
    e.ActiveScene().CreateObject("h")->AddComponent<Host>()->StartRoutine(Outer(&t));
    EXPECT_EQ(t.log, (std::vector<std::string>{"inner-begin"}));
    e.Step(0.016f);
    // Both new entries come from one step: when the inner routine ends, the outer one goes on at
    // once without waiting for another frame.
    EXPECT_EQ(t.log, (std::vector<std::string>{"inner-begin", "inner-end", "outer-after"}));
}

TEST(RoutineTest, StopAndInactiveStart) {
    Engine e;
    Tracker t;
    GameObject* go = e.ActiveScene().CreateObject("h");
    auto* host = go->AddComponent<Host>();
    RoutineId id = host->StartRoutine(Waits(&t));
    host->StopRoutine(id);
    EXPECT_TRUE(t.destroyed);
    go->SetActive(false);
    Tracker t2;
    // An id of 0 means that nothing was started. The coroutine object is created for the call, but
    // its body never runs, so t2 stays empty.
    EXPECT_EQ(host->StartRoutine(Waits(&t2)), 0u);
    EXPECT_TRUE(t2.log.empty());
    EXPECT_TRUE(e.LogRecords().Contains(LogLevel::Error, "inactive"));
}

TEST(RoutineTest, WaitUntilChecksEachFrame) {
    Engine e;
    bool flag = false;
    bool done = false;
    // The pointers are passed as parameters because these are copied into the coroutine's frame;
    // captures would stay in the lambda object, which the frame does not keep alive.
    auto routine = [](bool* flag, bool* done) -> Routine {
        co_await WaitUntil([flag] { return *flag; });
        *done = true;
    };
    e.ActiveScene().CreateObject("h")->AddComponent<Host>()->StartRoutine(routine(&flag, &done));
    e.StepFrames(3);
    EXPECT_FALSE(done);
    flag = true;
    e.Step(0.016f);
    EXPECT_TRUE(done);
}
