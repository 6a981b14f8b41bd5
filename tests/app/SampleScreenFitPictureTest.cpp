// The three samples at every screen shape phones, tablets and browsers have, checked by the same
// regions as the house game (support/ScreenLayout.h): the framed play area's corners on screen,
// no two UI elements overlapping, no UI over the play area except what is meant to be there,
// every text inside its box. The runner's track and the idle yard are played by their automatic
// players (the start screen, the run, the level-end panel); the gallery is looked at as it
// stands. Pictures: <build>/tests/sample_fit_pictures/<shape>_<sample>_<screen>.png.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/autoplay/IdleAutoplayer.h"
#include "app/autoplay/RunnerAutoplayer.h"
#include "engine/assets/SceneFiles.h"
#include "engine/camera/CameraBrain.h"
#include "engine/physics/Collider.h"
#include "samples/idle/YardLevel.h"
#include "samples/runner/RunnerLevel.h"
#include "support/GameTestFixture.h"
#include "support/ScreenLayout.h"
#include "support/ShapedRun.h"
#include "template/helper/OperatorGate.h"
#include "template/managers/GameController.h"
#include "template/managers/LevelManager.h"
#include "template/ui/LevelEndUIController.h"

namespace nestwork_test {

namespace {

using Nestwork::Autoplay::AutoplayOptions;
using Nestwork::Autoplay::IdleAutoplayer;
using Nestwork::Autoplay::IdleAutoplayOptions;
using Nestwork::Autoplay::RunnerAutoplayer;
using TamberTemplate::Managers::GameController;

bool Blending() {
    engine::Camera* camera = engine::Camera::Main();
    auto* brain = camera ? camera->GetComponent<engine::CameraBrain>() : nullptr;
    return brain && brain->IsBlending();
}

// The level-end panel is meant to lie over the level; the idle joystick stands where the finger
// is, over the yard, by design, its knob on its base (one control).
const LayoutRules LEVEL_END{.overPlayArea = {"LevelEndScreen/"}};
const LayoutRules WALKING{.overPlayArea = {"Joystick/"}, .ignored = {"Joystick/JoystickKnob"}};

// The screen rectangle (pixels from the top) of a gate: its trigger box up to the top of its
// posts; false when any of it is behind the camera.
bool GateOnScreen(engine::Engine& e, const TamberTemplate::Helper::OperatorGate& gate, Region& out) {
    const auto* collider = gate.GetComponent<engine::Collider>();
    engine::Camera* camera = engine::Camera::Main();
    if (!collider || !camera) return false;
    const glm::vec3 c = collider->WorldCenter(), h = collider->ComputeWorldShape().halfExtents;
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner(c.x + (i & 1 ? h.x : -h.x), i & 2 ? c.y + h.y + 0.5f : 0.0f, c.z + (i & 4 ? h.z : -h.z));
        const glm::vec3 p = camera->WorldToScreenPoint(corner);
        if (p.z <= 0.0f) return false;
        lo = glm::min(lo, glm::vec2(p));
        hi = glm::max(hi, glm::vec2(p));
    }
    const int height = e.Screen().height;
    out = {static_cast<int>(lo.x), height - static_cast<int>(hi.y), static_cast<int>(hi.x), height - static_cast<int>(lo.y)};
    return true;
}

class SampleScreenFitPictureTest : public GameTest, public ::testing::WithParamInterface<ScreenShape> {
protected:
    // Takes the shot `name` and records it; its faults fail the test.
    void Check(ShapedRun& run, const std::string& sample, const std::string& name, const LayoutRules& rules) {
        const std::vector<std::string> problems = run.Shot(sample + "_" + name, rules);
        EXPECT_TRUE(problems.empty()) << GetParam().name << " " << sample << " " << name << ":" << Joined(problems);
        shots.push_back(name);
    }
    // The level-end panel, once it has been up for a moment (the celebration played); then quits.
    void CheckLevelEnd(ShapedRun& run, const std::string& sample) {
        auto* end = E().FindObjectOfType<TamberTemplate::UI::LevelEndUIController>();
        if (end && end->IsActive() && ++endFrames == 150) {
            Check(run, sample, "level_end", LEVEL_END);
            E().Application().quitRequested = true;
        }
    }
    std::vector<std::string> shots;
    int frame = 0, endFrames = 0;
};

TEST_P(SampleScreenFitPictureTest, TheRunnersStartRunAndFinishFitTheScreen) {
    std::string error;
    ASSERT_TRUE(engine::LoadStartScene(E(), "scenes/runner.scene.json", error)) << error;
    ShapedRun run(E(), GetParam(), "sample_fit_pictures");
    AutoplayOptions options;
    options.levels = 1;
    options.pauseSeconds = 1.5f;  // the start screen lasts
    int runFrames = 0, gateUnderText = 0;
    options.stepFrame = [&](engine::Engine& e, float dt) {
        run.Frame(dt);
        ++frame;
        auto* game = GameController::Instance();
        auto* levels = TamberTemplate::Managers::LevelManager::Instance();
        auto* level = levels ? levels->ActiveLevelController<Samples::Runner::RunnerLevel>() : nullptr;
        if (!game || !level) return;
        if (shots.empty() && !game->IsGameStarted() && frame > 60 && !Blending()) Check(run, "runner", "start", {});
        // Well into the track: gates, a sweeper and coins ahead.
        if (game->IsGameStarted() && !level->IsFinished() && ++runFrames == 200 && !Blending()) {
            Check(run, "runner", "run", {});
            // The "+N" of the track's coins is labelled: its caption stands right above it.
            const std::vector<UIElementBox> ui = VisibleUI(e);
            auto find = [&](const std::string& name) {  // by the end of its path
                auto it = std::find_if(ui.begin(), ui.end(), [&](const UIElementBox& b) {
                    return b.name.size() >= name.size() && b.name.compare(b.name.size() - name.size(), name.size(), name) == 0;
                });
                return it == ui.end() ? nullptr : &*it;
            };
            const UIElementBox *counter = find("/LevelMoney"), *caption = find("/LevelMoneyCaption");
            ASSERT_TRUE(counter && caption) << "the track's coin counter and its caption are on screen";
            EXPECT_EQ(counter->textValue.rfind("+", 0), 0u) << counter->textValue;
            EXPECT_EQ(caption->textValue, "Coins this track");
            EXPECT_LE(caption->box.y1, counter->box.y0 + 1) << "the caption is above the counter";
            EXPECT_LT(counter->box.y0 - caption->box.y1, counter->box.y1 - counter->box.y0) << "and close to it";
            EXPECT_LT(std::abs(caption->box.x0 - counter->box.x0), 2) << "in its column";
        }
        // Every few frames of the run: no gate, near or far, behind the track's title or the counters.
        if (game->IsGameStarted() && !level->IsFinished() && frame % 4 == 0 && !Blending()) {
            for (const UIElementBox& ui : VisibleUI(e)) {
                if (!ui.text || !Matches(ui.name, {"LevelText", "LevelMoney", "MoneyText", "MoneyCaption"})) continue;
                for (auto* gate : e.FindObjectsOfType<TamberTemplate::Helper::OperatorGate>()) {
                    Region r{0, 0, 0, 0};
                    if (GateOnScreen(e, *gate, r) && OverlapArea(r, ui.box) > 0 && ++gateUnderText <= 3)
                        ADD_FAILURE() << GetParam().name << ": the gate " << gate->gameObject()->Name() << " ["
                                      << r.x0 << "," << r.y0 << " - " << r.x1 << "," << r.y1 << "] is behind "
                                      << ui.name << " '" << ui.textValue << "'";
                }
            }
        }
        CheckLevelEnd(run, "runner");
    };
    RunnerAutoplayer player(E(), options);
    player.Run();
    for (int i = 0; i < 600 && !E().Application().quitRequested; ++i) options.stepFrame(E(), 1.0f / 60.0f);
    EXPECT_EQ(shots, (std::vector<std::string>{"start", "run", "level_end"}))
        << "a screen was never reached (or was reached mid-blend)";
}

TEST_P(SampleScreenFitPictureTest, TheIdleYardsStartWalkAndFinishFitTheScreen) {
    std::string error;
    ASSERT_TRUE(engine::LoadStartScene(E(), "scenes/idle.scene.json", error)) << error;
    ShapedRun run(E(), GetParam(), "sample_fit_pictures");
    IdleAutoplayOptions options;
    options.levels = 1;
    options.pauseSeconds = 1.5f;
    int walkFrames = 0;
    options.stepFrame = [&](engine::Engine& e, float dt) {
        run.Frame(dt);
        ++frame;
        auto* game = GameController::Instance();
        if (!game) return;
        if (shots.empty() && !game->IsGameStarted() && frame > 60 && !Blending()) Check(run, "idle", "start", {});
        auto* end = e.FindObjectOfType<TamberTemplate::UI::LevelEndUIController>();
        const bool ended = end && end->IsActive();
        if (game->IsGameStarted() && !ended && ++walkFrames == 400 && !Blending()) Check(run, "idle", "walk", WALKING);
        CheckLevelEnd(run, "idle");
    };
    IdleAutoplayer player(E(), options);
    player.Run();
    for (int i = 0; i < 600 && !E().Application().quitRequested; ++i) options.stepFrame(E(), 1.0f / 60.0f);
    EXPECT_EQ(shots, (std::vector<std::string>{"start", "walk", "level_end"}))
        << "a screen was never reached (or was reached mid-blend)";
}

TEST_P(SampleScreenFitPictureTest, EachYardsViewFramesItsPlayerBeforeTheFirstTap) {
    std::string error;
    ASSERT_TRUE(engine::LoadStartScene(E(), "scenes/idle.scene.json", error)) << error;
    ShapedRun run(E(), GetParam(), "sample_fit_pictures");
    IdleAutoplayOptions options;
    options.levels = 2;
    options.pauseSeconds = 3.0f;  // the start screen of each yard lasts past the views' blend
    std::vector<int> framed;      // the yards (1-based) whose player was seen framed before the tap
    int waiting = 0, offScreen = 0;
    const Samples::Idle::YardLevel* seen = nullptr;
    options.stepFrame = [&](engine::Engine& e, float dt) {
        run.Frame(dt);
        auto* game = GameController::Instance();
        auto* levels = TamberTemplate::Managers::LevelManager::Instance();
        auto* yard = levels ? levels->ActiveLevelController<Samples::Idle::YardLevel>() : nullptr;
        auto* end = e.FindObjectOfType<TamberTemplate::UI::LevelEndUIController>();
        if (!game || !yard || !yard->player || game->IsGameStarted() || yard != seen || (end && end->IsActive())) {
            waiting = 0;
            seen = yard;
            return;
        }
        const int number = game->Level() + 1;
        // Every frame from the yard's load to the tap (the views blending included): the player's
        // feet and head well inside the screen.
        if (++waiting < 10) return;
        engine::Camera* camera = engine::Camera::Main();
        ASSERT_NE(camera, nullptr);
        const int w = e.Screen().width, h = e.Screen().height;
        for (float up : {0.0f, 1.8f}) {
            const glm::vec3 p = camera->WorldToScreenPoint(yard->player->Position() + glm::vec3(0, up, 0));
            if (!(p.z > 0.0f && p.x > 0.05f * w && p.x < 0.95f * w && p.y > 0.05f * h && p.y < 0.95f * h) &&
                ++offScreen <= 3)
                ADD_FAILURE() << GetParam().name << " yard " << number << ", frame " << waiting
                              << " of its start screen: the player is at (" << p.x << ", " << p.y << ") on a " << w
                              << " x " << h << " screen";
        }
        if (waiting >= 75 && !Blending() && (framed.empty() || framed.back() != number)) {
            Check(run, "idle", "yard" + std::to_string(number) + "_start", {});
            framed.push_back(number);
        }
    };
    IdleAutoplayer player(E(), options);
    const auto reports = player.Run();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_TRUE(reports[1].won);
    EXPECT_EQ(framed, (std::vector<int>{1, 2}));
}

TEST_P(SampleScreenFitPictureTest, TheGalleryFitsTheScreen) {
    std::string error;
    ASSERT_TRUE(engine::LoadStartScene(E(), "scenes/gallery.scene.json", error)) << error;
    ShapedRun run(E(), GetParam(), "sample_fit_pictures");
    run.Frames(90);  // the sphere has popped in, the readouts read
    Check(run, "gallery", "stations", {});
    EXPECT_EQ(shots, std::vector<std::string>{"stations"});
}

INSTANTIATE_TEST_SUITE_P(Shapes, SampleScreenFitPictureTest, ::testing::ValuesIn(SCREEN_SHAPES),
                         ShapeName());

}  // namespace
}  // namespace nestwork_test
