// The overlay GUI: labels and buttons recorded each overlay pass, read back from LastFrame(), and
// buttons answering injected clicks.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/gui/FrameProfilePanel.h"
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

namespace {

// Relative luminance and contrast ratio of sRGB colours (WCAG 2).
double Luminance(const Color& c) {
    auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}
double Contrast(const Color& a, const Color& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(FrameProfileOverlay, DevelopmentModeShowsEveryStepReadablyInsideTheScreen) {
    Engine e(EngineOptions{.developmentMode = true});
    e.Screen().width = 540;
    e.Screen().height = 960;
    e.GetSystem<GuiSystem>();
    e.StepFrames(3);
    const GuiFrame& frame = e.GetSystem<GuiSystem>().LastFrame();
    auto find = [&](std::string_view text) -> const GuiItem* {
        for (const GuiItem& item : frame.items)
            if (item.text == text) return &item;
        return nullptr;
    };
    ASSERT_NE(find("Frame"), nullptr);
    for (int i = 0; i < FrameProfile::STEP_COUNT; ++i)
        EXPECT_NE(find(FrameProfile::StepName(static_cast<FrameStep>(i))), nullptr) << i;
    // The frame (average and last) and each step have a time beside them.
    int times = 0;
    for (const GuiItem& item : frame.items) times += item.text.ends_with(" ms");
    EXPECT_EQ(times, 2 + FrameProfile::STEP_COUNT);

    const Rect panel = FrameProfilePanel::PanelRect(540, 960);
    // The panel's background, over the brightest scene there could be behind it.
    const Color back = FrameProfilePanel::BACKGROUND;
    const Color seen = Color::Lerp(Color::White(), back.WithAlpha(1.0f), back.a);
    for (const GuiItem& item : frame.items) {
        EXPECT_GE(item.rect.x, 0.0f) << item.text;
        EXPECT_LE(item.rect.x + item.rect.width, 540.0f) << item.text;
        EXPECT_GE(item.rect.x, panel.x) << item.text;
        EXPECT_LE(item.rect.x + item.rect.width, panel.x + panel.width) << item.text;
        EXPECT_LE(item.rect.y + item.rect.height, panel.y + panel.height) << item.text;
        // A row's text fits its width at the overlay's widest glyphs (0.6 of the font size).
        EXPECT_LE(0.6f * item.style.fontSize * item.text.size(), item.rect.width) << item.text;
        if (!item.text.empty()) {
            EXPECT_GE(Contrast(item.style.textColor, seen), 7.0) << item.text;
        }
    }
    // A narrow screen still holds the whole panel.
    const Rect narrow = FrameProfilePanel::PanelRect(200, 960);
    EXPECT_GE(narrow.x, 0.0f);
    EXPECT_LE(narrow.x + narrow.width, 200.0f);
}

TEST(FrameProfileOverlay, OutsideDevelopmentModeTheOverlayHasNoProfile) {
    Engine e;
    e.GetSystem<GuiSystem>();
    e.StepFrames(2);
    EXPECT_TRUE(e.GetSystem<GuiSystem>().LastFrame().items.empty());
}

}  // namespace
