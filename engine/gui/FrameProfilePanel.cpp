#include "engine/gui/FrameProfilePanel.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/gui/GuiSystem.h"

namespace engine {
namespace {

// Widest row: a step name and a time, as characters; an overlay glyph is at most about 0.6 of
// the font size wide.
constexpr int ROW_CHARS = 26;
constexpr float GLYPH_WIDTH = 0.62f;
constexpr int ROWS = FrameProfile::STEP_COUNT + 2;  // the frame (average, last), then the steps

struct Metrics {
    int fontSize;
    float line, pad, margin;
};

Metrics MetricsFor(int screenHeight) {
    Metrics m{};
    m.fontSize = std::clamp(static_cast<int>(std::lround(screenHeight / 72.0)), 11, 22);
    m.line = std::round(static_cast<float>(m.fontSize) * 1.25f);
    m.pad = std::round(static_cast<float>(m.fontSize) * 0.5f);
    m.margin = 8.0f;
    return m;
}

}  // namespace

Rect FrameProfilePanel::PanelRect(int screenWidth, int screenHeight) {
    const Metrics m = MetricsFor(screenHeight);
    const float width =
        std::min(static_cast<float>(screenWidth) - 2.0f * m.margin,
                 std::ceil(ROW_CHARS * GLYPH_WIDTH * static_cast<float>(m.fontSize)) + 2.0f * m.pad);
    // At the right edge, below the top sixth of the screen (the game's title, counters and
    // progress bar; the debug panel is at the left).
    const float top = std::round(0.18f * static_cast<float>(screenHeight));
    const float clamped = std::max(0.0f, width);
    return Rect(static_cast<float>(screenWidth) - m.margin - clamped, top, clamped,
                ROWS * m.line + 2.0f * m.pad);
}

std::string FrameProfilePanel::Milliseconds(double seconds) {
    return fmt::format("{:.3f} ms", seconds * 1000.0);
}

void FrameProfilePanel::Record(GuiSystem& gui, const FrameProfile& profile, int screenWidth,
                               int screenHeight) {
    const Metrics m = MetricsFor(screenHeight);
    const Rect panel = PanelRect(screenWidth, screenHeight);
    GUIStyle back;
    back.background = BACKGROUND;
    gui.RecordLabel(panel, "", back);

    GUIStyle left;
    left.fontSize = m.fontSize;
    left.textColor = TEXT_COLOR;
    GUIStyle right = left;
    right.alignment = TextAnchor::UpperRight;
    const float x = panel.x + m.pad;
    const float width = std::max(0.0f, panel.width - 2.0f * m.pad);
    float y = panel.y + m.pad;

    GUIStyle title = left;
    title.textColor = TITLE_COLOR;
    GUIStyle titleRight = right;
    titleRight.textColor = TITLE_COLOR;
    gui.RecordLabel(Rect(x, y, width, m.line), "Frame", title);
    gui.RecordLabel(Rect(x, y, width, m.line), Milliseconds(profile.averageFrameSeconds), titleRight);
    y += m.line;
    gui.RecordLabel(Rect(x, y, width, m.line), "Last frame", title);
    gui.RecordLabel(Rect(x, y, width, m.line), Milliseconds(profile.lastFrameSeconds), titleRight);
    for (int i = 0; i < FrameProfile::STEP_COUNT; ++i) {
        y += m.line;
        const auto step = static_cast<FrameStep>(i);
        gui.RecordLabel(Rect(x, y, width, m.line), std::string(FrameProfile::StepName(step)), left);
        gui.RecordLabel(Rect(x, y, width, m.line), Milliseconds(profile.Average(step)), right);
    }
}

}  // namespace engine
