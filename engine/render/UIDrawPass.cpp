/*
 * Turns UI draw items and world texts into quads of a DrawList2D. The constructor registers three
 * callbacks with the RenderSystem, and these fill a list whenever the renderer asks for it. Images
 * go through ResolveSprite to AddQuad; texts go through ResolveFont to TextLayout, in screen
 * pixels for the canvas and in each object's local units for the world. The resolvers are static
 * and keep their name lookups in the engine's storage, so Prepare can fill the font lookups ahead
 * of the first frame.
 */
#include "engine/render/UIDrawPass.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <unordered_map>
#include <utility>
#include <vector>
#include <fmt/format.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Font.h"
#include "engine/assets/Texture.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/WorldText.h"

namespace engine {
namespace {

// Per run: sprites and fonts looked up by name (misses too, so each warns once).
struct NameCache {
    std::unordered_map<std::string, Ref<Texture>> sprites;
    std::unordered_map<std::string, Ref<Font>> fonts;
};

bool EndsWith(const std::string& s, const char* suffix) {
    const size_t n = std::char_traits<char>::length(suffix);
    // The size test must come first: for a name shorter than the suffix, s.size() - n would wrap
    // around to a huge position and compare would throw.
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

// World units of line height per WorldText point.
constexpr float WORLD_UNITS_PER_POINT = 0.1f;

// The item's rectangle as a frame: origin at the lower-left corner, unit axes along its lower and
// left edges, and its size (screen pixels).
struct Frame {
    glm::vec2 origin, xAxis, yAxis, size;
    bool axisAligned;
};

// Derives the frame from three corners; the fourth follows from them as long as the item is a
// rectangle.
Frame FrameOf(const ui::UIDrawItem& item) {
    const glm::vec2 ll = item.ScreenCorner(0), ul = item.ScreenCorner(1), lr = item.ScreenCorner(3);
    Frame f;
    f.origin = ll;
    const glm::vec2 x = lr - ll, y = ul - ll;
    f.size = {glm::length(x), glm::length(y)};
    // A side of almost no length has no direction, and dividing by it would give NaN axes, so the
    // unrotated axis stands in.
    f.xAxis = f.size.x > 1e-6f ? x / f.size.x : glm::vec2(1, 0);
    f.yAxis = f.size.y > 1e-6f ? y / f.size.y : glm::vec2(0, 1);
    // The sign tests matter: a rectangle turned by 180 degrees has the x axis (-1, 0), which
    // passes both closeness tests although its text must be drawn upside down.
    f.axisAligned =
        std::abs(f.xAxis.y) < 1e-4f && std::abs(f.yAxis.x) < 1e-4f && f.xAxis.x > 0 && f.yAxis.y > 0;
    return f;
}

void AddImage(engine::Engine& engine, const ui::UIDrawItem& item, DrawList2D& list) {
    // May be null, which is passed on to the list as a quad without a texture, showing only the
    // item's colour.
    const Texture* texture = UIDrawPass::ResolveSprite(engine, item);
    glm::vec3 corners[4];
    // The list wants lower-left, lower-right, upper-right, upper-left.
    const int order[4] = {0, 3, 2, 1};
    for (int i = 0; i < 4; ++i) corners[i] = glm::vec3(item.ScreenCorner(order[i]), 0.0f);
    const glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    list.AddQuad(corners, uvs, item.color, texture);
}

void AddCanvasText(engine::Engine& engine, const ui::UIDrawItem& item, DrawList2D& list) {
    const FontAtlas* atlas = UIDrawPass::ResolveFont(engine, item.font.Get(), item.fontName);
    if (!atlas) return;
    const float size = item.fontSize * item.scaleFactor;
    if (size <= 0.0f) return;
    const Frame f = FrameOf(item);
    if (f.axisAligned) {
        // An upright frame needs no matrix, so its box is given directly in screen pixels, where
        // snapping baselines to whole units keeps them on whole pixels.
        TextLayout::AddText(list, *atlas, item.text, f.origin, f.origin + f.size, size, item.alignment,
                            item.color, true);
        return;
    }
    // A rotated rectangle: lay out in its own frame and map with a matrix.
    glm::mat4 m(1.0f);
    // The columns take a local point (x, y) to origin + x * xAxis + y * yAxis. With origin (100,
    // 50) and xAxis (0, 1), local (10, 0) lands at (100, 60). The axes have unit length because
    // f.size and size are in pixels already; longer axes would scale the text twice.
    m[0] = glm::vec4(f.xAxis, 0, 0);
    m[1] = glm::vec4(f.yAxis, 0, 0);
    m[3] = glm::vec4(f.origin, 0, 1);
    const glm::mat4 previous = list.Matrix();
    list.SetMatrix(m);
    // No snapping here: a whole unit in the rotated frame is not a whole pixel on the screen.
    TextLayout::AddText(list, *atlas, item.text, {0, 0}, f.size, size, item.alignment, item.color, false);
    // The items after this one give their corners in screen pixels, so they need the earlier
    // matrix back.
    list.SetMatrix(previous);
}

}  // namespace

UIDrawPass::UIDrawPass(engine::Engine& engine) : _engine(engine) {
    RenderSystem& rs = _engine.GetSystem<RenderSystem>();
    // The callbacks capture this, so they must not outlive the object; the destructor removes them
    // by the ids kept here.
    _pass2D = rs.Add2DPass(ORDER, [this](DrawList2D& list) {
        // A run without a UI has no draw list to show.
        if (ui::UISystem* uiSystem = _engine.FindSystem<ui::UISystem>())
            AppendCanvasItems(_engine, uiSystem->DrawList(), list);
    });
    _worldPass = rs.AddWorldPass(ORDER, [this](DrawList2D& list) { AppendWorldTexts(_engine, list); });
    // World texts need two passes because depth testing is chosen per pass, not per text. Each
    // callback takes only the texts whose overMeshes flag matches its own, so no text is drawn
    // twice.
    _overMeshesPass = rs.AddWorldPass(
        ORDER, [this](DrawList2D& list) { AppendWorldTexts(_engine, list, true); }, /*overMeshes=*/true);
}

UIDrawPass::~UIDrawPass() {
    // FindSystem rather than GetSystem, so that destruction without a RenderSystem simply has
    // nothing to remove.
    if (auto* rs = _engine.FindSystem<RenderSystem>()) {
        rs->RemovePass(_pass2D);
        rs->RemovePass(_worldPass);
        rs->RemovePass(_overMeshesPass);
    }
}

void UIDrawPass::Prepare() {
    std::vector<std::pair<const Font*, std::string>> seen;
    _engine.ForEachComponent(false, [&](Component& c) {
        const auto* text = dynamic_cast<const ui::TextGraphic*>(&c);
        if (!text || !text->IsEnabled()) return true;
        // A set font asset makes ResolveFont ignore the name, so the name is blanked here: two
        // texts with one asset but different names count as one key.
        const std::pair<const Font*, std::string> key{text->font.Get(), text->font ? "" : text->fontName};
        if (std::find(seen.begin(), seen.end(), key) == seen.end()) {
            seen.push_back(key);
            // The returned atlas is dropped; the call is made for what it loads and keeps for
            // later.
            ResolveFont(_engine, key.first, key.second);
        }
        return true;
    });
}

void UIDrawPass::AppendCanvasItems(engine::Engine& engine, const ui::UIDrawList& items, DrawList2D& list) {
    for (const ui::UIDrawItem& item : items.items) {
        // Skipping before any lookup also means that an invisible image neither loads its sprite
        // nor warns about it.
        if (item.color.a <= 0.0f) continue;
        if (item.clipped) {
            const Rect& s = item.scissor;
            if (s.width <= 0.0f || s.height <= 0.0f) continue;  // masked away entirely
            const float k = item.scaleFactor;
            // The mask is in canvas units while the list works in pixels: x 10 and width 200 at
            // factor 2 become 20 and 400.
            list.PushScissor({s.x * k, s.y * k, s.width * k, s.height * k});
        }
        if (item.kind == ui::UIDrawKind::Text)
            AddCanvasText(engine, item, list);
        else
            AddImage(engine, item, list);
        // Pairs with the push above under the same condition. Leaving the loop body between the
        // two would keep the scissor on for the following items.
        if (item.clipped) list.PopScissor();
    }
}

void UIDrawPass::AppendWorldTexts(engine::Engine& engine, DrawList2D& list, bool overMeshes) {
    // Enabled world texts on active objects register with the render system (no scene search).
    const RenderSystem* rs = engine.FindSystem<RenderSystem>();
    if (!rs) return;
    for (const ui::WorldText* text : rs->WorldTexts()) {
        if (text->text.empty() || text->color.a <= 0.0f || text->overMeshes != overMeshes) continue;
        const FontAtlas* atlas = ResolveFont(engine, text->font.Get(), text->fontName);
        if (!atlas) continue;
        list.SetMatrix(text->transform()->LocalToWorldMatrix());
        // The box is centred on the object's origin: size (4, 2) spans (-2, -1) to (2, 1). The
        // matrix set above then places it in the world.
        const glm::vec2 half = text->size * 0.5f;
        TextLayout::AddText(list, *atlas, text->text, -half, half, text->fontSize * WORLD_UNITS_PER_POINT,
                            text->alignment, text->color, false);
    }
    // Back to identity, or whatever is added to the list next would be placed by the last text's
    // transform.
    list.SetMatrix(glm::mat4(1.0f));
}

const Texture* UIDrawPass::ResolveSprite(engine::Engine& engine, const ui::UIDrawItem& item) {
    if (const Texture* t = item.texture.Get()) return t;
    if (item.spriteName.empty()) return nullptr;
    NameCache& cache = engine.Storage<NameCache>();
    auto it = cache.sprites.find(item.spriteName);
    // A stored null is a remembered miss: it returns nullptr without loading or warning again.
    if (it != cache.sprites.end()) return it->second.Get();
    AssetDatabase& db = engine.GetSystem<AssetDatabase>();
    Texture* found = nullptr;
    std::string error;
    for (const std::string& path : {item.spriteName, item.spriteName + ".png"}) {
        std::string message;
        if ((found = db.Load<Texture>(path, &message))) break;
        // Overwritten by each failed try, so the warning quotes the error of the last one, the
        // path with \".png\" appended.
        error = message;
    }
    if (!found)
        Log::Warning(fmt::format("UI: sprite '{}' not found ({}); its image draws as a plain rectangle",
                                 item.spriteName, error));
    cache.sprites.emplace(item.spriteName, Ref<Texture>(found));
    return found;
}

const FontAtlas* UIDrawPass::ResolveFont(engine::Engine& engine, const Font* font,
                                         const std::string& fontName) {
    if (font) return FontAtlas::ForFont(engine, font);
    const bool isFile =
        EndsWith(fontName, ".ttf") || EndsWith(fontName, ".otf") || EndsWith(fontName, ".font.json");
    // A name without a font file's ending, the empty one included, takes the default atlas with no
    // lookup and no warning.
    if (!isFile) return FontAtlas::Default(engine);
    NameCache& cache = engine.Storage<NameCache>();
    auto it = cache.fonts.find(fontName);
    if (it == cache.fonts.end()) {
        std::string error;
        Font* loaded = engine.GetSystem<AssetDatabase>().Load<Font>(fontName, &error);
        if (!loaded)
            Log::Warning(fmt::format("UI: font '{}' not found ({}); using DejaVu Sans", fontName, error));
        // Stored even when the load failed, so later texts with this name skip both the load and
        // the warning.
        it = cache.fonts.emplace(fontName, Ref<Font>(loaded)).first;
    }
    return FontAtlas::ForFont(engine, it->second.Get());
}

}  // namespace engine
