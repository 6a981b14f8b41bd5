// The overlay GUI: labels and buttons recorded each overlay pass, read back from LastFrame(), and
// buttons answering injected clicks.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/gui/GUI.h"
#include "engine/gui/GuiSystem.h"

using namespace engine;

namespace {

// Runs a function in its OnGUI.
class OverlayProbe : public Component {
public:
    std::function<void()> draw;

protected:
    void OnGUI() override {
        if (draw) draw();
    }
};

class GuiTest : public ::testing::Test {
protected:
    GuiTest() { probe = e.ActiveScene().CreateObject("Probe")->AddComponent<OverlayProbe>(); }
    const GuiFrame& Last() { return e.GetSystem<GuiSystem>().LastFrame(); }

    Engine e;
    OverlayProbe* probe = nullptr;
};

TEST_F(GuiTest, LabelsOfAPassAreRecordedInCallOrder) {
    const int h = e.Screen().height;
    probe->draw = [&] {
        GUIStyle style;
        style.fontSize = 2 * h / 100;
        style.textColor = Color(0.0f, 0.0f, 0.5f, 1.0f);
        style.alignment = TextAnchor::LowerCenter;
        GUI::Label(Rect(0, 0.95f * h, 1080, 0.02f * h), "v 0.1.0", style);
        style.alignment = TextAnchor::UpperRight;
        GUI::Label(Rect(0, 0, 1080, 38), "Gameplay is started: False", style);
    };
    e.Step(1.0f / 60);
    ASSERT_EQ(Last().items.size(), 2u);
    const GuiItem& version = Last().items[0];
    EXPECT_EQ(version.kind, GuiItemKind::Label);
    EXPECT_EQ(version.text, "v 0.1.0");
    EXPECT_EQ(version.rect, Rect(0, 0.95f * h, 1080, 0.02f * h));
    EXPECT_EQ(version.style.fontSize, 38);
    EXPECT_EQ(version.style.alignment, TextAnchor::LowerCenter);
    EXPECT_EQ(version.style.textColor, Color(0.0f, 0.0f, 0.5f, 1.0f));
    EXPECT_EQ(Last().items[1].style.alignment, TextAnchor::UpperRight);
    EXPECT_EQ(Last().frame, 0);

    // Nothing persists: a frame without calls publishes an empty frame, and a disabled
    // component draws nothing.
    probe->draw = nullptr;
    e.Step(1.0f / 60);
    EXPECT_TRUE(Last().items.empty());
    probe->draw = [] { GUI::Label(Rect(0, 0, 10, 10), "x"); };
    probe->SetEnabled(false);
    e.Step(1.0f / 60);
    EXPECT_TRUE(Last().items.empty());
}

TEST_F(GuiTest, ButtonsAreFalseUnlessAClickWasInjected) {
    std::vector<bool> results;
    probe->draw = [&] {
        results.push_back(GUI::Button(Rect(10, 10, 100, 40), "Next"));
        results.push_back(GUI::Button(Rect(10, 60, 100, 40), "Reset"));
    };
    e.Step(1.0f / 60);
    GuiSystem& gui = e.GetSystem<GuiSystem>();
    gui.InjectClick("Reset");
    e.Step(1.0f / 60);
    gui.InjectClickAt({50, 30});  // inside "Next"
    gui.InjectClick("Missing");   // no such button: dropped with the pass
    e.Step(1.0f / 60);
    e.Step(1.0f / 60);
    EXPECT_EQ(results, (std::vector<bool>{false, false, false, true, true, false, false, false}));
    EXPECT_EQ(Last().items[0].kind, GuiItemKind::Button);
    EXPECT_FALSE(Last().items[0].clicked);
}

}  // namespace
