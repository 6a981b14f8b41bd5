// What a player sees of a frame, as rectangles: the play area (the live view's fit box through the
// main camera) and every UI element drawn, with the checks every screen of every game must pass
// at every screen shape: the play area's corners on screen, no two UI elements overlapping, no UI
// over the play area except what is meant to be, and every text inside its box.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UISystem.h"
#include "support/PictureRegions.h"

namespace nestwork_test {

// A screen shape the game is laid out for: pixels, the name pictures are filed under, and the
// edges the device's notch, rounded corners and home indicator take (pixels; none on a desktop).
struct ScreenShape {
    const char* name;
    int width, height;
    engine::SafeAreaInsets insets{};
};
// 9:16 (the desktop window), a 9:19.5 phone of 390 x 844 points at two pixels a point, a 9:20
// phone, a 3:4 tablet, and landscape.
inline const ScreenShape SCREEN_SHAPES[] = {
    {"540x960", 540, 960, {}},   {"390x844x2", 780, 1688, {}}, {"1080x2400", 1080, 2400, {}},
    {"768x1024", 768, 1024, {}}, {"960x540", 960, 540, {}},
};
// Phones with a notch: the 9:19.5 phone upright (the notch 47 points at the top, the home
// indicator 34 at the bottom, two pixels a point) and turned (the notch on the left, the rounded
// corner on the right, the home indicator at the bottom).
inline const ScreenShape NOTCHED_SHAPES[] = {
    {"390x844x2_notch", 780, 1688, {.left = 0.0f, .right = 0.0f, .bottom = 68.0f, .top = 94.0f}},
    {"960x540_notch", 960, 540, {.left = 47.0f, .right = 47.0f, .bottom = 21.0f, .top = 0.0f}},
};

// The name a shape's test case is filed under: "Shape540_960", "Shape390_844_2_notch". Given to
// INSTANTIATE_TEST_SUITE_P as `ShapeName()`.
inline std::string ShapeTestName(const ScreenShape& shape) {
    std::string name = shape.name;
    for (char& c : name)
        if (c == 'x') c = '_';
    return "Shape" + name;
}
struct ShapeName {
    template <class ParamInfo>
    std::string operator()(const ParamInfo& info) const {
        return ShapeTestName(info.param);
    }
};

// One UI element as drawn this frame: the union of its graphic's items (a text and its quad share
// an object), in screen pixels from the top.
struct UIElementBox {
    const engine::GameObject* object = nullptr;
    std::string name;  // path of object names from the canvas down
    Region box{0, 0, 0, 0};
    float alpha = 1.0f;
    bool text = false;
    std::string textValue;
    float fontPixels = 0.0f;  // line height in pixels (texts)
    int alignment = 0;        // TextAnchor (texts)
    bool panel = false;       // covers most of the screen: a backdrop, a dimmer, a curtain
    bool hidden = false;      // under a later panel that hides it (alpha >= 0.5)
};

inline std::string PathOf(const engine::GameObject* go) {
    std::string path;
    for (; go; go = go->Parent()) path = path.empty() ? go->Name() : go->Name() + "/" + path;
    return path;
}

inline bool IsAncestor(const engine::GameObject* maybeParent, const engine::GameObject* go) {
    for (const engine::GameObject* p = go ? go->Parent() : nullptr; p; p = p->Parent())
        if (p == maybeParent) return true;
    return false;
}

inline int OverlapArea(const Region& a, const Region& b, int* w = nullptr, int* h = nullptr) {
    const int ow = std::min(a.x1, b.x1) - std::max(a.x0, b.x0);
    const int oh = std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
    if (w) *w = ow;
    if (h) *h = oh;
    return ow > 0 && oh > 0 ? ow * oh : 0;
}

// Every UI element drawn in the last frame (alpha above 2 %, not masked away), in draw order.
inline std::vector<UIElementBox> VisibleUI(engine::Engine& e) {
    const engine::ui::UIDrawList& list = e.GetSystem<engine::ui::UISystem>().DrawList();
    const int screenW = e.Screen().width, screenH = e.Screen().height;
    std::vector<UIElementBox> out;
    for (const engine::ui::UIDrawItem& item : list.items) {
        if (item.color.a <= 0.02f) continue;
        const engine::ui::Graphic* g = item.graphic.Get();
        if (!g) continue;
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (int i = 0; i < 4; ++i) {
            lo = glm::min(lo, item.ScreenCorner(i));
            hi = glm::max(hi, item.ScreenCorner(i));
        }
        if (item.clipped) {
            const float k = item.scaleFactor;
            lo = glm::max(lo, glm::vec2(item.scissor.x, item.scissor.y) * k);
            hi = glm::min(hi, glm::vec2(item.scissor.x + item.scissor.width, item.scissor.y + item.scissor.height) * k);
            if (hi.x <= lo.x || hi.y <= lo.y) continue;
        }
        const Region r{static_cast<int>(lo.x), screenH - static_cast<int>(hi.y), static_cast<int>(hi.x),
                       screenH - static_cast<int>(lo.y)};
        const engine::GameObject* go = g->gameObject();
        auto same = std::find_if(out.begin(), out.end(), [&](const UIElementBox& b) { return b.object == go; });
        UIElementBox* box = nullptr;
        if (same != out.end()) {
            box = &*same;
            box->box = {std::min(box->box.x0, r.x0), std::min(box->box.y0, r.y0), std::max(box->box.x1, r.x1),
                        std::max(box->box.y1, r.y1)};
        } else {
            out.push_back({go, PathOf(go), r});
            box = &out.back();
            box->alpha = 0.0f;
        }
        box->alpha = std::max(box->alpha, item.color.a);
        if (item.kind == engine::ui::UIDrawKind::Text) {
            box->text = true;
            box->textValue = item.text;
            box->fontPixels = item.fontSize * item.scaleFactor;
            box->alignment = static_cast<int>(item.alignment);
        }
    }
    for (UIElementBox& b : out) {
        const Region on{std::max(b.box.x0, 0), std::max(b.box.y0, 0), std::min(b.box.x1, screenW),
                        std::min(b.box.y1, screenH)};
        const int area = std::max(0, on.x1 - on.x0) * std::max(0, on.y1 - on.y0);
        b.panel = !b.text && area >= 0.55 * screenW * screenH;
    }
    // What a later, mostly opaque panel covers is behind it, not beside it.
    for (size_t i = 0; i < out.size(); ++i)
        for (size_t j = i + 1; j < out.size(); ++j)
            if (out[j].panel && out[j].alpha >= 0.5f && !IsAncestor(out[j].object, out[i].object) &&
                OverlapArea(out[i].box, out[j].box) > 0)
                out[i].hidden = true;
    return out;
}

// The live view of the main camera's brain, or nullptr.
inline engine::VirtualCamera* LiveView() {
    engine::Camera* camera = engine::Camera::Main();
    auto* brain = camera ? camera->GetComponent<engine::CameraBrain>() : nullptr;
    return brain ? brain->ActiveVirtualCamera() : nullptr;
}

// The screen rectangle (pixels from the top) of the live view's fit box through the main camera,
// and whether every one of its corners is on screen; false without a fitted live view.
inline bool PlayArea(engine::Engine& e, Region& area, std::vector<std::string>* problems = nullptr) {
    engine::Camera* camera = engine::Camera::Main();
    engine::VirtualCamera* view = LiveView();
    if (!camera || !view || view->fit.mode == engine::VirtualCameraFitMode::None) {
        if (problems) problems->push_back("no fitted live view (a VirtualCamera with a fit box)");
        return false;
    }
    const int w = e.Screen().width, h = e.Screen().height;
    glm::vec2 lo(1e9f), hi(-1e9f);
    bool onScreen = true;
    for (const glm::vec3& corner : view->FitCorners()) {
        const glm::vec3 p = camera->WorldToScreenPoint(corner);
        lo = glm::min(lo, glm::vec2(p));
        hi = glm::max(hi, glm::vec2(p));
        const bool inside = p.z > 0.0f && p.x >= -1.0f && p.x <= w + 1.0f && p.y >= -1.0f && p.y <= h + 1.0f;
        if (!inside && problems)
            problems->push_back(view->gameObject()->Name() + ": a corner of the play area is off screen at (" +
                                std::to_string(static_cast<int>(p.x)) + ", " +
                                std::to_string(static_cast<int>(p.y)) + ")");
        onScreen = onScreen && inside;
    }
    area = {static_cast<int>(lo.x), h - static_cast<int>(hi.y), static_cast<int>(hi.x), h - static_cast<int>(lo.y)};
    return onScreen;
}

// Whether a text's lines, broken at its box's width, fit the box (a pixel of slack each way).
inline bool TextFits(engine::Engine& e, const UIElementBox& b, std::string& why) {
    const engine::FontAtlas* atlas = engine::FontAtlas::Default(e);
    if (!atlas || b.textValue.empty() || b.fontPixels <= 0.0f) return true;
    const float width = static_cast<float>(b.box.x1 - b.box.x0), height = static_cast<float>(b.box.y1 - b.box.y0);
    const auto lines = engine::TextLayout::BreakLines(*atlas, b.textValue, b.fontPixels, width);
    float widest = 0.0f;
    for (const auto& line : lines) widest = std::max(widest, line.width);
    const float tall = atlas->Ascent(b.fontPixels) - atlas->Descent(b.fontPixels) +
                       atlas->LineHeight(b.fontPixels) * static_cast<float>(std::max<size_t>(lines.size(), 1) - 1);
    if (widest <= width + 1.0f && tall <= height + 1.0f) return true;
    why = "'" + b.textValue + "' needs " + std::to_string(static_cast<int>(widest)) + " x " +
          std::to_string(static_cast<int>(tall)) + " px in a box of " + std::to_string(static_cast<int>(width)) +
          " x " + std::to_string(static_cast<int>(height));
    return false;
}

// What a screen's layout check allows.
struct LayoutRules {
    // Elements (by path suffix or name) meant to stand over the play area: a tutorial hand, the
    // level-end panel's contents.
    std::vector<std::string> overPlayArea;
    // Elements left out of every check (development-only panels, a version label).
    std::vector<std::string> ignored;
    bool playArea = true;  // check the play area (a modal panel such as the store has none)
    // Scene objects (by name; their meshes and those of everything below them) no UI element may
    // cover wherever they show on screen, inside the play area or beyond it: the house beyond the
    // yard, the truck beside the house. Only what is allowed over the play area may lie on them.
    std::vector<std::string> sceneObjects;
};

inline bool Matches(const std::string& path, const std::vector<std::string>& patterns) {
    for (const std::string& p : patterns)
        if (path.find(p) != std::string::npos) return true;
    return false;
}

// One drawn mesh of a scene object, as its screen rectangle (pixels from the top).
struct SceneMeshBox {
    std::string name;  // path of object names from the scene root
    Region box{0, 0, 0, 0};
};

// The on-screen part of every drawn mesh at or below an object named in `names`, through the
// main camera (its world box's corners projected; meshes wholly off screen or behind the camera
// are left out).
inline std::vector<SceneMeshBox> SceneMeshes(engine::Engine& e, const std::vector<std::string>& names) {
    std::vector<SceneMeshBox> out;
    engine::Camera* camera = engine::Camera::Main();
    if (!camera || names.empty()) return out;
    const int w = e.Screen().width, h = e.Screen().height;
    for (engine::MeshRenderer* renderer : e.FindObjectsOfType<engine::MeshRenderer>()) {
        const engine::GameObject* go = renderer->gameObject();
        if (!renderer->IsEnabled() || !go->ActiveInHierarchy() || !renderer->GetMesh()) continue;
        bool named = false;
        for (const engine::GameObject* p = go; p && !named; p = p->Parent())
            named = std::find(names.begin(), names.end(), p->Name()) != names.end();
        if (!named) continue;
        const engine::Bounds bounds = renderer->WorldBounds();
        const glm::vec3 lo3 = bounds.Min(), hi3 = bounds.Max();
        glm::vec2 lo(1e9f), hi(-1e9f);
        bool inFront = true;
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 corner(i & 1 ? hi3.x : lo3.x, i & 2 ? hi3.y : lo3.y, i & 4 ? hi3.z : lo3.z);
            const glm::vec3 p = camera->WorldToScreenPoint(corner);
            inFront = inFront && p.z > 0.0f;
            lo = glm::min(lo, glm::vec2(p));
            hi = glm::max(hi, glm::vec2(p));
        }
        if (!inFront) continue;
        const Region r{std::max(0, static_cast<int>(lo.x)), std::max(0, h - static_cast<int>(hi.y)),
                       std::min(w, static_cast<int>(hi.x)), std::min(h, h - static_cast<int>(lo.y))};
        if (r.x1 <= r.x0 || r.y1 <= r.y0) continue;
        out.push_back({PathOf(go), r});
    }
    return out;
}

// Every fault of the last frame's layout, as sentences (empty: the screen passes).
inline std::vector<std::string> LayoutProblems(engine::Engine& e, const LayoutRules& rules = {}) {
    std::vector<std::string> problems;
    const int w = e.Screen().width, h = e.Screen().height;
    const engine::SafeAreaInsets& in = e.Screen().safeAreaInsets;
    const Region safe{static_cast<int>(in.left), static_cast<int>(in.top), w - static_cast<int>(in.right),
                      h - static_cast<int>(in.bottom)};
    Region play{0, 0, 0, 0};
    const bool havePlay = rules.playArea && PlayArea(e, play, &problems);
    std::vector<UIElementBox> ui = VisibleUI(e);
    const std::vector<SceneMeshBox> meshes = SceneMeshes(e, rules.sceneObjects);
    std::erase_if(ui, [&](const UIElementBox& b) { return b.hidden || Matches(b.name, rules.ignored); });
    auto describe = [](const UIElementBox& b) {
        return b.name + " [" + std::to_string(b.box.x0) + "," + std::to_string(b.box.y0) + " - " +
               std::to_string(b.box.x1) + "," + std::to_string(b.box.y1) + "]";
    };
    for (size_t i = 0; i < ui.size(); ++i) {
        const UIElementBox& a = ui[i];
        if (a.panel) continue;
        // On screen, whole, and clear of the notch, the rounded corners and the home indicator.
        if (a.box.x0 < -1 || a.box.y0 < -1 || a.box.x1 > w + 1 || a.box.y1 > h + 1)
            problems.push_back(describe(a) + " leaves the screen");
        else if (a.box.x1 > a.box.x0 && a.box.y1 > a.box.y0 && (a.box.x0 < safe.x0 - 1 || a.box.y0 < safe.y0 - 1 || a.box.x1 > safe.x1 + 1 || a.box.y1 > safe.y1 + 1))
            problems.push_back(describe(a) + " lies under the screen's safe-area insets (safe: [" +
                               std::to_string(safe.x0) + "," + std::to_string(safe.y0) + " - " +
                               std::to_string(safe.x1) + "," + std::to_string(safe.y1) + "])");
        if (a.text) {
            std::string why;
            if (!TextFits(e, a, why)) problems.push_back(describe(a) + ": the text does not fit: " + why);
        }
        if (havePlay && !Matches(a.name, rules.overPlayArea) && OverlapArea(a.box, play) > 0)
            problems.push_back(describe(a) + " covers the play area [" + std::to_string(play.x0) + "," +
                               std::to_string(play.y0) + " - " + std::to_string(play.x1) + "," +
                               std::to_string(play.y1) + "]");
        if (!Matches(a.name, rules.overPlayArea))
            for (const SceneMeshBox& mesh : meshes) {
                int ow = 0, oh = 0;
                if (OverlapArea(a.box, mesh.box, &ow, &oh) > 0 && ow > 1 && oh > 1)
                    problems.push_back(describe(a) + " covers " + mesh.name + " [" + std::to_string(mesh.box.x0) +
                                       "," + std::to_string(mesh.box.y0) + " - " + std::to_string(mesh.box.x1) +
                                       "," + std::to_string(mesh.box.y1) + "]");
            }
        for (size_t j = i + 1; j < ui.size(); ++j) {
            const UIElementBox& b = ui[j];
            if (b.panel || IsAncestor(a.object, b.object) || IsAncestor(b.object, a.object)) continue;
            int ow = 0, oh = 0;
            // A pixel of touching is rounding, not overlap.
            if (OverlapArea(a.box, b.box, &ow, &oh) > 0 && ow > 1 && oh > 1)
                problems.push_back(describe(a) + " overlaps " + describe(b));
        }
    }
    return problems;
}

inline std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += "\n  " + l;
    return out;
}

}  // namespace nestwork_test
