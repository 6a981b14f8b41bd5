/*
 * Replays the labels and buttons that GuiSystem recorded as Dear ImGui draw calls, and passes
 * clicks back to it. The constructor gives RenderSystem two callbacks: Draw, and a test for
 * whether the last frame holds any items. GuiSystem is looked up again at each use, so drawing and
 * clicks do nothing while there is none.
 */
#include "engine/platform/GuiOverlay.h"

#include <imgui.h>

#include <cfloat>

#include "engine/core/Engine.h"
#include "engine/gui/GuiSystem.h"
#include "engine/render/RenderSystem.h"

namespace engine::platform {
namespace {
ImU32 ToImColor(const Color& c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}
}  // namespace

GuiOverlay::GuiOverlay(engine::Engine& engine) : _engine(engine) {
    // Development mode always has an overlay (the frame profile), even without OnGUI callers.
    if (_engine.Options().developmentMode) _engine.GetSystem<GuiSystem>();
    // Both callbacks capture this, so the pass must not outlive the overlay; _passId is what the
    // destructor removes it by.
    _passId = _engine.GetSystem<RenderSystem>().AddImGuiPass(
        0, [this] { Draw(); },
        [this] {
            const GuiSystem* gui = _engine.FindSystem<GuiSystem>();
            return gui && !gui->LastFrame().items.empty();
        });
}

GuiOverlay::~GuiOverlay() {
    if (auto* rs = _engine.FindSystem<RenderSystem>()) rs->RemovePass(_passId);
}

void GuiOverlay::Click(float x, float yFromTop) {
    // Only a run that records an overlay GUI has buttons to click.
    if (auto* gui = _engine.FindSystem<GuiSystem>()) gui->InjectClickAt({x, yFromTop});
}

void GuiOverlay::Draw() {
    const GuiSystem* gui = _engine.FindSystem<GuiSystem>();
    if (!gui) return;
    ImDrawList* draw = ImGui::GetForegroundDrawList();
    ImFont* font = ImGui::GetFont();
    for (const GuiItem& item : gui->LastFrame().items) {
        const Rect& r = item.rect;
        const ImVec2 lo(r.x, r.y), hi(r.x + r.width, r.y + r.height);
        if (item.style.background.a > 0.0f)
            draw->AddRectFilled(lo, hi, ToImColor(item.style.background), 4.0f);
        if (item.kind == GuiItemKind::Button) {
            // Alpha 190 of 255 lets about a quarter of the style's background show through.
            draw->AddRectFilled(lo, hi, IM_COL32(30, 30, 30, 190), 4.0f);
            draw->AddRect(lo, hi, IM_COL32(220, 220, 220, 220), 4.0f);
        }
        if (item.text.empty()) continue;
        const float size =
            item.style.fontSize > 0 ? static_cast<float>(item.style.fontSize) : DEFAULT_FONT_SIZE;
        // Buttons centre their text, as the overlay GUI's buttons do.
        const TextAnchor anchor =
            item.kind == GuiItemKind::Button ? TextAnchor::MiddleCenter : item.style.alignment;
        // The wrap width must equal the one given to AddText, or the text is placed by a size it
        // is not drawn with; 0 turns wrapping off.
        const ImVec2 textSize =
            font->CalcTextSizeA(size, FLT_MAX, r.width > 0 ? r.width : 0.0f, item.text.c_str());
        // The anchor's fraction shares out the free space: 40-wide text in a 100-wide rectangle at
        // fraction 0.5 starts 30 from the left edge.
        const ImVec2 at(r.x + (r.width - textSize.x) * HorizontalFraction(anchor),
                        r.y + (r.height - textSize.y) * FractionFromTop(anchor));
        // Cuts text that is larger than its rectangle, within the clip already in force; each push
        // needs its pop.
        draw->PushClipRect(lo, hi, true);
        draw->AddText(font, size, at, ToImColor(item.style.textColor), item.text.c_str(), nullptr,
                      r.width > 0 ? r.width : 0.0f);
        draw->PopClipRect();
    }
}

}  // namespace engine::platform
