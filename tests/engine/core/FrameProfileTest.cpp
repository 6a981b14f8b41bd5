// The frame profile: each of the frame's steps is timed where it runs, and the running average
// follows the frames.
#include <gtest/gtest.h>

#include <chrono>
#include <numeric>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace {

// One phase of a frame is made to sleep for a known time, and the profile must charge at least
// that time to the matching step. The test parameter goes into g_sleepIn, and every hook of
// Sleeper and SleepingComponent passes its own step to SleepIf, so only the chosen phase is slowed
// during engine.Step. The two plain tests need no engine: one feeds hand-made step times to a
// FrameProfile to check the averaging, the other walks the names and keys of the steps.
constexpr auto PAUSE = std::chrono::milliseconds(3);
// Must stay equal to PAUSE, 3 ms = 0.003 s, because the profile reports seconds as doubles.
constexpr double PAUSE_SECONDS = 0.003;

// Sleeps in one phase of the frame.
FrameStep g_sleepIn = FrameStep::Time;

// No hook below passes FrameStep::Time, so that value means no sleep at all.
void SleepIf(FrameStep step) {
    if (g_sleepIn == step) std::this_thread::sleep_for(PAUSE);
}

class Sleeper : public System {
public:
    explicit Sleeper(engine::Engine&) {}
    void Input() override { SleepIf(FrameStep::Input); }
    void FixedStep(float) override { SleepIf(FrameStep::FixedSteps); }
    void TouchDispatch() override { SleepIf(FrameStep::TouchDispatch); }
    void Tweens(float, float) override { SleepIf(FrameStep::Tweens); }
    void Late() override { SleepIf(FrameStep::Late); }
    void Render() override { SleepIf(FrameStep::RenderAndGUI); }
    void EndOfFrame() override { SleepIf(FrameStep::EndOfFrame); }
};

class SleepingComponent : public Component {
protected:
    void Start() override { SleepIf(FrameStep::Start); }
    void Update() override { SleepIf(FrameStep::Update); }
    void OnDestroy() override { SleepIf(FrameStep::Destruction); }
};

class FrameProfileTest : public ::testing::TestWithParam<FrameStep> {};

TEST_P(FrameProfileTest, TimeSpentInAStepIsCountedForThatStep) {
    Log::SetConsoleEnabled(false);
    engine::Engine engine;
    engine.GetSystem<Sleeper>();
    GameObject* go = engine.ActiveScene().CreateObject("sleeper");
    go->AddComponent<SleepingComponent>();
    g_sleepIn = GetParam();
    // The object is destroyed after g_sleepIn is set and before the step, so its OnDestroy finds
    // the sleep switched on and its time can fall inside the measured frame.
    if (GetParam() == FrameStep::Destruction) engine.Destroy(go);
    engine.Step(1.0f / 50);  // one fixed step
    // The variable is global and outlives this case, so it goes back to the value no hook answers
    // to.
    g_sleepIn = FrameStep::Time;

    const FrameProfile& profile = engine.Profile();
    EXPECT_EQ(profile.frames, 1);
    // Only a lower bound is checked: sleep_for may sleep longer than asked, but not less.
    EXPECT_GE(profile.Last(GetParam()), PAUSE_SECONDS) << FrameProfile::StepName(GetParam());
    const double sum = std::accumulate(profile.lastSeconds.begin(), profile.lastSeconds.end(), 0.0);
    // The frame's time is the sum of its steps, not a separate measurement.
    EXPECT_DOUBLE_EQ(profile.lastFrameSeconds, sum);
    EXPECT_EQ(profile.averageSeconds, profile.lastSeconds);  // the first frame sets the average
}

// The last argument names each case by its step's key. GoogleTest wants such names unique and made
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Steps, FrameProfileTest,
                         ::testing::Values(FrameStep::Input, FrameStep::Start, FrameStep::FixedSteps,
                                           FrameStep::TouchDispatch, FrameStep::Update, FrameStep::Tweens,
                                           FrameStep::Late, FrameStep::RenderAndGUI, FrameStep::EndOfFrame,
                                           FrameStep::Destruction),
                         [](const auto& info) { return std::string(FrameProfile::StepKey(info.param)); });

TEST(FrameProfile, TheRunningAverageMovesTowardsEachNewFrame) {
    FrameProfile profile;
    std::array<double, FrameProfile::STEP_COUNT> steps{};
    steps[static_cast<int>(FrameStep::Update)] = 0.004;
    profile.Add(steps);
    EXPECT_DOUBLE_EQ(profile.Average(FrameStep::Update), 0.004);
    EXPECT_DOUBLE_EQ(profile.averageFrameSeconds, 0.004);
    // The second frame moves each average by old + (new - old) * w. With w = 0.25, Update would
    // fall from 0.004 to 0.003, Late would rise from 0 to 0.0005, and the frame's average would be
    // their sum, 0.0035.
    steps[static_cast<int>(FrameStep::Update)] = 0.0;
    steps[static_cast<int>(FrameStep::Late)] = 0.002;
    profile.Add(steps);
    const double w = FrameProfile::AVERAGE_WEIGHT;
    EXPECT_DOUBLE_EQ(profile.Average(FrameStep::Update), 0.004 * (1 - w));
    EXPECT_DOUBLE_EQ(profile.Average(FrameStep::Late), 0.002 * w);
    EXPECT_DOUBLE_EQ(profile.Last(FrameStep::Update), 0.0);
    EXPECT_DOUBLE_EQ(profile.lastFrameSeconds, 0.002);
    EXPECT_DOUBLE_EQ(profile.averageFrameSeconds, 0.004 + (0.002 - 0.004) * w);
    EXPECT_EQ(profile.frames, 2);
}

TEST(FrameProfile, EveryStepHasANameAndAKey) {
    for (int i = 0; i < FrameProfile::STEP_COUNT; ++i) {
        // The cast relies on the steps being numbered from 0 without gaps.
        const auto step = static_cast<FrameStep>(i);
        EXPECT_NE(FrameProfile::StepName(step), "?");
        EXPECT_EQ(FrameProfile::StepKey(step).find(' '), std::string_view::npos);
    }
    EXPECT_EQ(FrameProfile::StepName(FrameStep::FixedSteps), "Fixed steps");
}

}  // namespace
