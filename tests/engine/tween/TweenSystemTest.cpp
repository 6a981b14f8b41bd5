// Tweens as game code sees them: timing, delay, kills, target destruction, blending, jumps,
// paths, punches, rotations, time scale, callbacks and the pool. Frames of 1/8 s keep the sums
// of frame times exact.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "support/VectorExpect.h"

using namespace engine;

namespace {

// One eighth is a power of two, so a float holds it and its small multiples without rounding:
// eight frames make exactly 1.0. Tests can therefore count frames to a tween's last one and
// compare end values with EXPECT_EQ; a length like 0.1 would bring rounding into both.
constexpr float FRAME = 0.125f;

// Tighter than the shared default: these values are computed exactly.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    test_support::ExpectNear(a, b, eps);
}

// The member order matters: go is created in the scene of e, and t is read from go, so e must be
// declared first. Each test gets a fresh fixture and so its own engine.
class TweenSystemTest : public ::testing::Test {
protected:
    void Frames(int n) { e.StepFrames(n, FRAME); }

    Engine e;
    GameObject* go = e.ActiveScene().CreateObject("mover");
    Transform* t = go->transform();
};

TEST_F(TweenSystemTest, MoveAdvancesInItsCreationFrameWithOutQuadAndEndsExactly) {
    int completed = 0;
    // No SetEase here, so this also pins the default ease. After one frame OutQuad(0.125) = 1 -
    // 0.875 * 0.875 = 0.234375, which puts x at 0.9375 and not at 0.
    Tween tw = Tweens::Move(t, {4, 0, 0}, 1.0f).OnComplete([&] { ++completed; });
    Frames(1);
    EXPECT_NEAR(t->Position().x, 4.0f * easing::OutQuad(0.125f), 1e-5f);
    Frames(3);
    EXPECT_NEAR(t->Position().x, 3.0f, 1e-5f);  // OutQuad(0.5) = 0.75
    EXPECT_TRUE(tw.IsPlaying());
    EXPECT_FLOAT_EQ(tw.Elapsed(), 0.5f);
    Frames(4);
    EXPECT_EQ(t->Position().x, 4.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(tw.IsActive());  // auto-killed
    // Two frames past the end show that the finished tween does not report its completion again.
    Frames(2);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenSystemTest, FrameTimesThatSumToTheDurationNeverCostAnExtraFrame) {
    // 30 frames of 1/60 s do not add up to 0.5 exactly in float arithmetic.
    bool done = false;
    Tweens::DelayedCall(0.5f, [&] { done = true; });
    // 29 frames make about 0.483 s, a whole frame short, so any tolerance in the end check must
    // stay well below one frame. The 30th frame must fire the call even if the float sum lands
    // just under 0.5.
    e.StepFrames(29, 1.0f / 60.0f);
    EXPECT_FALSE(done);
    e.StepFrames(1, 1.0f / 60.0f);
    EXPECT_TRUE(done);
}

TEST_F(TweenSystemTest, DelayWaitsThenReadsTheStartValueWhenItStarts) {
    bool started = false;
    Tweens::Move(t, {4, 0, 0}, 1.0f).SetEase(Ease::Linear).SetDelay(0.25f).OnStart([&] { started = true; });
    Frames(1);
    EXPECT_FALSE(started);
    EXPECT_EQ(t->Position().x, 0.0f);
    // The tween must run from 2, not from the 0 it was created at. With a start value taken at
    // creation, the check halfway through would find 2 and not 3.
    t->SetPosition({2, 0, 0});  // moved while the tween waits
    Frames(1);                  // the delay ends with this frame
    EXPECT_TRUE(started);
    EXPECT_EQ(t->Position().x, 2.0f);
    // The delay used up exactly two frames and left no time over, so these four are the first 0.5
    // s of the move: 2 + (4 - 2) * 0.5 = 3.
    Frames(4);
    EXPECT_NEAR(t->Position().x, 3.0f, 1e-5f);  // halfway from 2 to 4
}

TEST_F(TweenSystemTest, RelativeAndValueTweens) {
    t->SetLocalPosition({2, 0, 0});
    // Relative makes the end value start plus offset, 2 + 1 = 3. Halfway, the default ease has
    // covered 0.75 of the offset, so x is 2.75.
    Tweens::LocalMove(t, {1, 0, 0}, 0.5f).SetRelative();
    float bound = 10.0f;
    // This overload writes straight into the variable, so the variable must outlive the tween.
    Tweens::Float(bound, -10.0f, 0.5f).SetEase(Ease::Linear);
    float viaSetter = 0.0f;
    Tweens::Float([&] { return viaSetter; }, [p = &viaSetter](float v) { *p = v; }, 1.0f, 0.5f)
        .SetEase(Ease::Linear)
        .SetRelative();
    glm::vec2 anchored{0, 0};
    // Snapping rounds the written values, the last one included: 10.3 ends as 10, not as 10.3.
    Tweens::Vector([&] { return anchored; }, [&](glm::vec2 v) { anchored = v; }, glm::vec2(10.3f, 0), 0.5f)
        .SetEase(Ease::Linear)
        .SetSnapping();
    Color colour = Color::Black();
    // The alpha runs against the other channels, from 1 down to 0 while red climbs from 0 to 1, so
    // both pass 0.5 in the middle.
    Tweens::Color([&] { return colour; }, [&](Color c) { colour = c; }, Color::White().WithAlpha(0.0f), 0.5f)
        .SetEase(Ease::Linear);
    Frames(2);
    EXPECT_NEAR(t->LocalPosition().x, 2.0f + easing::OutQuad(0.5f), 1e-5f);
    EXPECT_FLOAT_EQ(bound, 0.0f);
    EXPECT_FLOAT_EQ(viaSetter, 0.5f);
    EXPECT_EQ(anchored.x, 5.0f);  // 5.15 snapped
    EXPECT_FLOAT_EQ(colour.r, 0.5f);
    EXPECT_FLOAT_EQ(colour.a, 0.5f);
    Frames(2);
    EXPECT_EQ(t->LocalPosition().x, 3.0f);
    EXPECT_EQ(bound, -10.0f);
    EXPECT_EQ(viaSetter, 1.0f);
    EXPECT_EQ(anchored.x, 10.0f);
    EXPECT_EQ(colour, Color(1, 1, 1, 0));
}

TEST_F(TweenSystemTest, KillStopsWhereItIsAndKillWithCompleteFinishes) {
    std::vector<std::string> calls;
    Tween a =
        Tweens::LocalMove(t, {8, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { calls.push_back("a"); });
    Frames(2);
    // A plain kill leaves x where two frames brought it, 8 * 0.25 = 2, and skips OnComplete: "a"
    // is missing from the calls compared at the end.
    a.Kill();
    Frames(2);
    EXPECT_EQ(t->LocalPosition().x, 2.0f);
    EXPECT_FALSE(a.IsActive());

    // Completing a tween that still waits for its delay starts it first.
    Tween b = Tweens::LocalMove(t, {0, 5, 0}, 1.0f)
                  .SetDelay(1.0f)
                  .OnStart([&] { calls.push_back("b.start"); })
                  .OnComplete([&] { calls.push_back("b.complete"); });
    Frames(1);
    // Only 0.125 s of the 1 s delay has passed. The kill itself runs OnStart, writes the end value
    // and runs OnComplete, all before it returns; no frame follows before the checks.
    b.Kill(true);
    ExpectNear(t->LocalPosition(), {0, 5, 0});
    EXPECT_EQ(calls, (std::vector<std::string>{"b.start", "b.complete"}));
}

TEST_F(TweenSystemTest, KillByTargetTouchesOnlyThatTargetsTweens) {
    GameObject* other = e.ActiveScene().CreateObject("other");
    int completes = 0;
    Tweens::LocalMove(t, {1, 0, 0}, 1.0f).OnComplete([&] { ++completes; });
    Tweens::Scale(t, 2.0f, 1.0f).OnComplete([&] { ++completes; });
    Tweens::LocalMove(other->transform(), {1, 0, 0}, 1.0f);
    // The target here is the object, not its transform. The two count as different targets, so
    // Kill(t) must leave this call pending although both belong to "mover".
    Tweens::DelayedCall(1.0f, [&] { ++completes; }).SetTarget(go);
    Frames(1);
    // The return value counts the killed tweens. Completing them puts both at their end values at
    // once, after only one frame of the second they were given.
    EXPECT_EQ(Tweens::Kill(t, /*complete=*/true), 2);
    EXPECT_EQ(completes, 2);
    EXPECT_EQ(t->LocalPosition().x, 1.0f);
    EXPECT_EQ(t->LocalScale(), glm::vec3(2.0f));
    EXPECT_FALSE(Tweens::IsTweening(t));
    EXPECT_TRUE(Tweens::IsTweening(other->transform()));
    EXPECT_TRUE(Tweens::IsTweening(go));  // the delayed call
    EXPECT_EQ(Tweens::Kill(go), 1);
    // Ten frames are 1.25 s, past the call's 1 s, so a call that survived its kill would raise the
    // count to 3.
    Frames(10);
    EXPECT_EQ(completes, 2);
}

TEST_F(TweenSystemTest, DestroyingTheTargetStopsItsTweensWithoutCallbacks) {
    int calls = 0;
    Tween move = Tweens::Move(t, {1, 0, 0}, 1.0f).OnUpdate([&] { ++calls; }).OnComplete([&] { ++calls; });
    // A delayed call changes no object by itself; SetTarget is what ties its life to the
    // transform.
    Tween call = Tweens::DelayedCall(0.5f, [&] { ++calls; }).SetTarget(t);
    Frames(1);
    calls = 0;
    // Destruction is deferred to the end of the coming frame, so the move may still update during
    // it. Setting calls back to 0 after that frame leaves only callbacks that come after the
    // destruction to be counted.
    Destroy(go);
    Frames(1);  // destroyed at the end of this frame
    calls = 0;
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(call.IsActive());
    Frames(10);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(TweenSystem::Current().ActiveCount(), 0);
}

TEST_F(TweenSystemTest, BlendableMovesAddUpWithEachOtherAndWithOtherMovement) {
    t->SetLocalPosition({1, 1, 1});
    Tweens::BlendableLocalMoveBy(t, {1, 0, 0}, 0.5f);
    // OutBack overshoots on its way but ends at 1, so this tween still adds exactly 2 in all.
    // Blending has to add the change since the last frame, which may be negative while the
    // overshoot is taken back.
    Tweens::BlendableLocalMoveBy(t, {0, 2, 0}, 1.0f).SetEase(Ease::OutBack);
    Tweens::BlendableLocalMoveBy(t, {1, 0, 0}, 0.75f).SetDelay(0.25f).SetEase(Ease::Linear);
    Frames(3);
    // All three tweens are running now, the delayed one for a single frame. A tween that wrote
    // absolute positions would wipe out this z offset on its next frame.
    t->SetLocalPosition(t->LocalPosition() + glm::vec3(0, 0, 3));  // someone else moves it too
    // Ten frames in all, 1.25 s, outlast the delayed tween, which ends at 0.25 + 0.75 = 1 s. The
    // sum is (1,1,1) + (1,0,0) + (0,2,0) + (1,0,0) + (0,0,3) = (3,3,4).
    Frames(7);
    ExpectNear(t->LocalPosition(), {3, 3, 4}, 1e-5f);
}

TEST_F(TweenSystemTest, JumpMakesCountArcsOfPowerHeightOnTheWayToItsEnd) {
    Tweens::LocalJump(t, {2, 0, 0}, 1.5f, 2, 1.0f).SetEase(Ease::Linear);
    std::vector<glm::vec3> samples;
    // Sample i is taken at (i + 1) / 8 s. Two jumps share the second, so each lasts 0.5 s and
    // peaks after 0.25 s: samples 1 and 5.
    for (int i = 0; i < 8; ++i) {
        Frames(1);
        samples.push_back(t->LocalPosition());
    }
    ExpectNear(samples[1], {0.5f, 1.5f, 0});  // first peak at a quarter
    ExpectNear(samples[3], {1.0f, 0.0f, 0});  // down between the jumps
    ExpectNear(samples[5], {1.5f, 1.5f, 0});  // second peak
    ExpectNear(samples[7], {2.0f, 0.0f, 0});
    int peaks = 0;
    // The first and last samples have a neighbour on one side only and are left out; a peak must
    // be strictly higher than both neighbours.
    for (size_t i = 1; i + 1 < samples.size(); ++i)
        if (samples[i].y > samples[i - 1].y && samples[i].y > samples[i + 1].y) ++peaks;
    EXPECT_EQ(peaks, 2);
}

TEST_F(TweenSystemTest, PathMovesAtOneSpeedOverSegmentsOfDifferentLengths) {
    t->SetPosition({0, 0, 0});
    const std::vector<glm::vec3> points = {{1, 0, 0}, {1, 3, 0}};  // 1 + 3 units
    bool done = false;
    // The path begins at the current position, so it has two segments, 1 and 3 units long. Equal
    // time for each segment would put the mover only halfway along the first one at frame 4, where
    // the test wants it at the corner.
    Tweens::Path(t, points, 2.0f).SetEase(Ease::Linear).OnComplete([&] { done = true; });
    // 2 units per second: each 1/8 s frame covers 0.25 of path length.
    glm::vec3 previous = t->Position();
    float travelled = 0.0f;
    for (int i = 1; i <= 16; ++i) {
        Frames(1);
        // Straight steps add up to the full path length only because the corner falls exactly on
        // frame 4. With other points or another duration a step could cut the corner and the sum
        // would come out below 4.
        travelled += glm::length(t->Position() - previous);
        previous = t->Position();
        if (i == 2) ExpectNear(t->Position(), {0.5f, 0, 0});
        if (i == 4) ExpectNear(t->Position(), {1, 0, 0});
        if (i == 8) ExpectNear(t->Position(), {1, 1, 0});
        if (i == 12) ExpectNear(t->Position(), {1, 2, 0});
    }
    EXPECT_TRUE(done);
    ExpectNear(t->Position(), {1, 3, 0});
    EXPECT_NEAR(travelled, 4.0f, 1e-4f);
}

TEST_F(TweenSystemTest, PunchSwingsOutAndSettlesBackAtTheStart) {
    struct Case {
        int vibrato;
        float elasticity;
    };
    for (Case c : {Case{4, 0.5f}, Case{4, 0.0f}, Case{0, 1.0f}}) {
        t->SetLocalPosition({0, 0, 5});
        Tweens::PunchLocalPosition(t, {0, 0, 1}, 1.0f, c.vibrato, c.elasticity).SetEase(Ease::Linear);
        float highest = -1.0f, lowest = 1.0f;
        // 64 steps of 1/64 s make exactly the 1 s duration. They are finer than FRAME so that one
        // sample falls close enough to the peak for the 0.02 tolerance.
        for (int i = 0; i < 64; ++i) {
            e.Step(1.0f / 64.0f);
            highest = std::max(highest, t->LocalPosition().z - 5.0f);
            lowest = std::min(lowest, t->LocalPosition().z - 5.0f);
        }
        SCOPED_TRACE(c.vibrato);
        EXPECT_NEAR(t->LocalPosition().z, 5.0f, 1e-5f);
        EXPECT_NEAR(highest, 1.0f, 0.02f);
        // With elasticity 0 the swing may never pass behind the start. With elasticity and vibrato
        // it must go back by more than 0.1. The case with vibrato 0 is held only to its peak and
        // its return.
        if (c.elasticity == 0.0f) {
            EXPECT_GE(lowest, 0.0f);
        } else if (c.vibrato > 0) {
            EXPECT_LT(lowest, -0.1f);
        }
    }
}

TEST_F(TweenSystemTest, RotationsTurnTheShortWayOrByEulerAngles) {
    t->SetLocalEulerAngles({0, 350, 0});
    Tweens::LocalRotate(t, {0, 10, 0}, 1.0f).SetEase(Ease::Linear);
    Frames(4);
    // q and -q are the same rotation, hence the absolute value of the dot product. Halfway through
    // the 20 degree turn from 350 to 10 the rotation is the identity; the long way round would be
    // at 180.
    EXPECT_NEAR(std::abs(glm::dot(t->LocalRotation(), glm::quat(1, 0, 0, 0))), 1.0f, 1e-5f);  // through 0
    Frames(4);
    EXPECT_NEAR(t->LocalEulerAngles().y, 10.0f, 1e-3f);

    t->SetLocalEulerAngles({0, 0, 0});
    Tweens::LocalRotate(t, {0, 720, 0}, 1.0f, RotateMode::Euler).SetEase(Ease::Linear);
    Frames(1);  // 90 degrees: a shortest turn to 720 = 0 would not move
    EXPECT_NEAR(t->LocalEulerAngles().y, 90.0f, 1e-3f);
    Frames(7);
    EXPECT_NEAR(std::abs(glm::dot(t->LocalRotation(), glm::quat(1, 0, 0, 0))), 1.0f, 1e-5f);
}

TEST_F(TweenSystemTest, UnscaledTweensAndCallsIgnoreTheTimeScale) {
    e.Time().timeScale = 0.0f;
    int scaledCalls = 0, realCalls = 0;
    Tweens::DelayedCall(0.5f, [&] { ++scaledCalls; });
    Tweens::DelayedCall(
        0.5f, [&] { ++realCalls; }, /*ignoreTimeScale=*/true);
    // SetUpdate(true) does for a tween what ignoreTimeScale does for a delayed call: it advances
    // by real frame time, so four frames finish it while game time stands still.
    Tweens::LocalMove(t, {1, 0, 0}, 0.5f).SetUpdate(true);
    Frames(4);
    EXPECT_EQ(scaledCalls, 0);
    EXPECT_EQ(realCalls, 1);
    EXPECT_EQ(t->LocalPosition().x, 1.0f);
    e.Time().timeScale = 2.0f;
    Frames(2);  // 0.5 s of game time
    EXPECT_EQ(scaledCalls, 1);
}

TEST_F(TweenSystemTest, CallbacksComeInOrderAndMayKillOrChainTweens) {
    std::vector<std::string> calls;
    Tweens::LocalMove(t, {1, 0, 0}, 0.25f)
        .OnStart([&] { calls.push_back("start"); })
        .OnUpdate([&] { calls.push_back("update"); })
        .OnComplete([&] {
            calls.push_back("complete");
            Tweens::LocalMove(t, {0, 0, 0}, 0.25f).OnComplete([&] { calls.push_back("chained"); });
        });
    // Declared before the tween is made, so that the callback can capture it by reference. The
    // assignment is done before any frame runs OnUpdate, which then finds the valid handle.
    Tween self;
    self = Tweens::DelayedCall(10.0f, [&] { calls.push_back("never"); }).OnUpdate([&] {
        calls.push_back("kills itself");
        self.Kill();
    });
    Frames(2);
    // Within a frame the tweens advance in the order they were created, so the self-killing one
    // comes after the move's first update. "never" is missing because its call was killed long
    // before its 10 s.
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "update", "kills itself", "update", "complete"}));
    EXPECT_EQ(t->LocalPosition().x, 1.0f);  // the chained tween waits for the next frame
    Frames(2);
    EXPECT_EQ(calls.back(), "chained");
    EXPECT_EQ(t->LocalPosition().x, 0.0f);
}

TEST_F(TweenSystemTest, SettersMayGrowThePoolInTheMiddleOfAFrame) {
    // The second setter call (a running tween's) makes enough tweens to move the pool; the
    // tweens after it in the same frame must still advance correctly (run under the sanitizers).
    std::vector<float> values(4, 0.0f);
    int calls = 0;
    struct Grower {
        // The count sits behind a pointer, so every copy of the functor adds to the same number.
        int* calls;
        void operator()(float) const {
            if (++*calls != 2) return;
            for (int i = 0; i < 2000; ++i) Tweens::DelayedCall(1.0f, [] {});
        }
    };
    // Created before the four value tweens, so its setter grows the pool while they still have to
    // advance in that frame.
    Tweens::Float([] { return 0.0f; }, Grower{&calls}, 1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(-1);
    for (float& v : values) Tweens::Float(v, 1.0f, 0.5f).SetEase(Ease::Linear);
    Frames(2);
    EXPECT_EQ(calls, 2);
    for (float v : values) EXPECT_FLOAT_EQ(v, 0.5f);
    // One endless tween, four value tweens halfway through, and 2000 delayed calls that wait for 1
    // s.
    EXPECT_EQ(TweenSystem::Current().ActiveCount(), 2005);
}

TEST_F(TweenSystemTest, LoopsYoyoBackAndForeverKeepsGoing) {
    // The loop count is in single passes: out in 0.5 s and back in 0.5 s make the two, so the
    // tween ends at its start value after eight frames.
    Tween yoyo = Tweens::LocalMove(t, {1, 0, 0}, 0.5f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    Frames(4);
    EXPECT_EQ(t->LocalPosition().x, 1.0f);
    Frames(2);
    EXPECT_NEAR(t->LocalPosition().x, 0.5f, 1e-5f);
    Frames(2);
    EXPECT_EQ(t->LocalPosition().x, 0.0f);
    EXPECT_FALSE(yoyo.IsActive());
    Tween forever = Tweens::Scale(t, 3.0f, 0.25f).SetLoops(-1);
    // Five seconds are 20 passes of 0.25 s, and the tween must still be playing.
    Frames(40);
    EXPECT_TRUE(forever.IsPlaying());
}

TEST_F(TweenSystemTest, HandlesStaySafeAfterTheirTweenIsGoneAndTheSlotIsReused) {
    Tween old = Tweens::LocalMove(t, {1, 0, 0}, 0.125f);
    Frames(1);
    ASSERT_FALSE(old.IsActive());
    Tween reused = Tweens::LocalMove(t, {5, 0, 0}, 0.25f).SetEase(Ease::Linear);
    // The old handle must not reach the new tween. A kill or pause that got through would show in
    // IsPlaying, and a duration of 100 s would keep x far from 5 two frames later.
    old.Kill();
    old.Pause();
    old.SetDuration(100.0f);
    EXPECT_TRUE(reused.IsPlaying());
    Frames(2);
    EXPECT_EQ(t->LocalPosition().x, 5.0f);

    // A null transform is reported and gives an inert handle.
    Log::SetConsoleEnabled(false);
    // The chained SetEase shows that an inert handle accepts further calls without a tween behind
    // it.
    Tween none = Tweens::Move(nullptr, {1, 1, 1}, 1.0f).SetEase(Ease::Linear);
    Log::SetConsoleEnabled(true);
    EXPECT_FALSE(none.IsActive());
    EXPECT_TRUE(e.LogRecords().Contains(LogLevel::Error, "Tweens::Move was given no transform"));
}

TEST_F(TweenSystemTest, AWarmPoolDoesNotGrow) {
    auto makeMany = [&] {
        for (int i = 0; i < 300; ++i)
            Tweens::LocalMove(t, {1, 0, 0}, 1.0f).OnComplete([this, i] { (void)this, (void)i; });
    };
    makeMany();
    // The first batch sets the size that the later ones must fit into. They cover two ways of
    // freeing slots: killed before any frame ran, and killed after one with another frame
    // following.
    const size_t warm = TweenSystem::Current().PoolSize();
    EXPECT_EQ(Tweens::KillAll(), 300);
    makeMany();  // reuses the slots without waiting for a frame
    Frames(1);
    Tweens::KillAll();
    Frames(1);
    makeMany();
    EXPECT_EQ(TweenSystem::Current().PoolSize(), warm);
    EXPECT_EQ(TweenSystem::Current().ActiveCount(), 300);
}

}  // namespace
