// CurtainController: the start-up close and open, callbacks of transitions to the state already
// in, the delayed opening, a transition asked for during the opposite slide, missing panels; and
// the LoadingScreen's fades.
#include <cmath>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/UITestFixture.h"
#include "template/ui/CurtainController.h"
#include "template/ui/LoadingScreen.h"

namespace nestwork_test {
namespace {

using TamberTemplate::UI::CurtainController;
using TamberTemplate::UI::LoadingScreen;

constexpr float DT = 1.0f / 60;
constexpr float CLOSED = 540.0f;  // half of a 1080-unit canvas

constexpr const char* CURTAIN_SCENE = R"({"objects": [
  {"name": "UI", "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "UIManager"}], "children": [
    {"name": "Curtain", "components": [{"type": "CurtainController", "fields": {
       "leftCurtain": {"ref": "left", "component": "RectTransform"},
       "rightCurtain": {"ref": "right", "component": "RectTransform"}}}],
     "children": [
       {"id": "left", "name": "Left", "components": [{"type": "RectTransform", "fields": {
          "anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 0.5], "sizeDelta": [0, 0]}}, {"type": "Image"}]},
       {"id": "right", "name": "Right", "active": false, "components": [{"type": "RectTransform", "fields": {
          "anchorMin": [1, 0], "anchorMax": [1, 1], "pivot": [1, 0.5], "sizeDelta": [0, 7]}}, {"type": "Image"}]}]}]}]})";

class CurtainTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        ASSERT_NO_FATAL_FAILURE(Load(CURTAIN_SCENE));
        curtain = CurtainController::Instance();
        ASSERT_NE(curtain, nullptr);
    }
    float Width(const char* panel) { return Get<engine::ui::RectTransform>(panel)->SizeDelta().x; }
    // Both panels' widths, checked equal.
    float Widths() {
        EXPECT_FLOAT_EQ(Width("Left"), Width("Right"));
        return Width("Left");
    }
    // Steps until game time reaches t seconds.
    void Until(double t) {
        while (E().Time().time + 1e-6 < t) E().Step(DT);
    }
    CurtainController* curtain = nullptr;
};

TEST_F(CurtainTest, StartsClosedAndOpensAQuarterSecondLater) {
    E().Step(DT);
    EXPECT_EQ(Count(engine::LogLevel::Info, "Curtain is closed!"), 1);
    EXPECT_FALSE(curtain->IsOpened());
    EXPECT_FLOAT_EQ(Widths(), CLOSED);
    EXPECT_TRUE(Shown("Right"));
    EXPECT_FLOAT_EQ(Get<engine::ui::RectTransform>("Right")->SizeDelta().y,
                    7.0f);  // heights are never touched
    Until(0.24);
    EXPECT_FLOAT_EQ(Widths(), CLOSED);
    Until(0.5);
    EXPECT_TRUE(curtain->IsOpened());
    EXPECT_GT(Widths(), 0.0f);
    EXPECT_LT(Widths(), CLOSED);
    Until(0.8);
    EXPECT_FLOAT_EQ(Widths(), 0.0f);
    EXPECT_TRUE(Shown("Left"));
    EXPECT_TRUE(Shown("Right"));
    // Closing at once an open curtain logs again; a closed one, not.
    curtain->CloseCurtainDirectly();
    curtain->CloseCurtainDirectly();
    EXPECT_EQ(Count(engine::LogLevel::Info, "Curtain is closed!"), 2);
    EXPECT_FLOAT_EQ(Widths(), CLOSED);
}

TEST_F(CurtainTest, ATransitionToTheStateAlreadyInCallsBackBeforeReturning) {
    E().Step(DT);  // closed by the start-up
    int calls = 0;
    curtain->CloseCurtain([&] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(curtain->IsSliding());
    EXPECT_FLOAT_EQ(Widths(), CLOSED);

    Until(1.0);  // opened by the start-up
    curtain->OpenCurtain([&] { ++calls; }, 0.5f);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(curtain->IsSliding());
    EXPECT_FLOAT_EQ(Widths(), 0.0f);
}

TEST_F(CurtainTest, ADelayedOpeningHoldsThenSlidesAndCallsBackOnceAfterAboutASecond) {
    E().Step(DT);
    const double asked = E().Time().time;
    int calls = 0;
    double calledAt = 0.0;
    curtain->OpenCurtain([&] { ++calls, calledAt = E().Time().time; }, 0.5f);
    Until(asked + 0.48);
    EXPECT_FLOAT_EQ(Widths(), CLOSED);  // the start-up's own opening found it opening and did nothing
    Until(asked + 0.75);
    EXPECT_GT(Widths(), 0.0f);
    EXPECT_LT(Widths(), CLOSED);
    EXPECT_EQ(calls, 0);
    Until(asked + 1.2);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(calledAt - asked, 1.0, 2.0 * DT);
    EXPECT_FLOAT_EQ(Widths(), 0.0f);
}

TEST_F(CurtainTest, DuringASlideTheSameWayCallsBackAtItsEndAndTheOppositeWayFinishesItFirst) {
    Until(1.0);  // opened by the start-up
    std::vector<std::string> calls;
    auto note = [&](const char* what) {
        return [&calls, this, what] {
            calls.push_back(what + std::string(" at ") + std::to_string(static_cast<int>(Widths())));
        };
    };
    curtain->CloseCurtain(note("closed"));
    E().StepFrames(10, DT);
    curtain->CloseCurtain(note("closed again"));
    EXPECT_TRUE(calls.empty());  // the panels do not cover the screen yet
    ASSERT_LT(Widths(), CLOSED);

    curtain->OpenCurtain(note("opened"));
    EXPECT_EQ(calls, (std::vector<std::string>{"closed at 540", "closed again at 540"}));
    EXPECT_TRUE(curtain->IsOpened());
    E().StepFrames(60, DT);
    EXPECT_EQ(calls, (std::vector<std::string>{"closed at 540", "closed again at 540", "opened at 0"}));
    EXPECT_FLOAT_EQ(Widths(), 0.0f);
}

TEST_F(CurtainTest, WithoutItsPanelsTheCurtainStillCallsBack) {
    E().Step(DT);
    engine::DestroyImmediate(Find("Left"));
    int calls = 0;
    curtain->OpenCurtain([&] { ++calls; });
    curtain->CloseCurtain([&] { ++calls; });
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "leftCurtain and rightCurtain must both be set"));
}

// A cover of two graphics, one on an inactive object that the fades leave alone.
constexpr const char* LOADING_SCENE = R"({"objects": [
  {"name": "Loading", "components": [{"type": "RectTransform"}, {"type": "Image", "fields": {"color": [0, 0, 0, 0.2]}},
                                      {"type": "LoadingScreen", "fields": {"fadeDuration": 0.5}}],
   "children": [
     {"name": "Tip", "components": [{"type": "Text", "fields": {"color": [1, 0, 0, 0.4]}}]},
     {"name": "Hidden", "active": false, "components": [{"type": "Image", "fields": {"color": [1, 1, 1, 0.3]}}]}]}]})";

TEST_F(CurtainTest, TheLoadingScreenStartsShownAndFadesOutAndBackIn) {
    ASSERT_NO_FATAL_FAILURE(Load(LOADING_SCENE));
    auto* screen = LoadingScreen::Instance();
    auto alpha = [&](const char* name) { return Find(name)->GetComponent<engine::ui::Graphic>()->color.a; };
    E().Step(DT);
    EXPECT_FLOAT_EQ(alpha("Loading"), 1.0f);
    EXPECT_FLOAT_EQ(alpha("Tip"), 1.0f);
    EXPECT_EQ(Get<engine::ui::Graphic>("Tip")->color.r, 1.0f);  // colour kept, alpha changed

    screen->FadeIn();  // already shown: nothing
    E().StepFrames(5, DT);
    EXPECT_FLOAT_EQ(alpha("Loading"), 1.0f);

    screen->FadeOut();
    E().StepFrames(10, DT);
    EXPECT_GT(alpha("Tip"), 0.0f);
    EXPECT_LT(alpha("Tip"), 1.0f);
    E().StepFrames(25, DT);
    EXPECT_FLOAT_EQ(alpha("Loading"), 0.0f);
    EXPECT_FLOAT_EQ(alpha("Tip"), 0.0f);
    EXPECT_FALSE(screen->IsFadedIn());

    // Faded back in before the fade out has ended: the later fade wins.
    screen->FadeIn();
    screen->FadeOut();
    screen->FadeIn();
    E().StepFrames(35, DT);
    EXPECT_FLOAT_EQ(alpha("Loading"), 1.0f);
    EXPECT_FLOAT_EQ(alpha("Tip"), 1.0f);
    EXPECT_FLOAT_EQ(alpha("Hidden"), 0.3f);
}

}  // namespace
}  // namespace nestwork_test
