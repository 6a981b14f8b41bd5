#pragma once
// UIDrawPass: draws the UI and world-space text of a windowed run. The platform layer makes one
// when its window is up (engine/platform/Window), so every windowed or screenshot run shows the UI
// without game code doing anything; headless runs have none and draw nothing.
//
//   2D pass (order ORDER): UISystem's draw list of the frame (built in the late phase, before
//     the render phase reads it), item by item in canvas order: images as quads of their draw
//     colour (colour x button tint, alpha x canvas groups) showing their sprite texture; texts
//     with the DejaVu font (or the item's font) through FontAtlas, at fontSize canvas units x
//     the canvas scale factor in pixels, laid out by TextLayout in the item's rectangle with its
//     alignment; items under masks clipped by a scissor rectangle. Rotated rectangles draw
//     rotated.
//   World pass (order ORDER): every enabled WorldText on an active object, in enable order (they
//     register with the RenderSystem), in its object's local XY plane (x right, y up) at the
//     Transform, read by a camera looking along the Transform's forward axis; its box is `size`
//     world units centred on the object and fontSize / 10 world units make one line's height.
//
// Sprites. An Image's texture asset is drawn as it is; a sprite given by name is looked up in the
// asset database as written, then with ".png" appended ("ui/tick" -> assets/ui/tick.png), once per
// name and run; a name that finds no texture logs one warning and draws a plain rectangle.
// The static Append functions fill a list without GL, so they can be tested headless.
#include <string>

namespace engine {

class Engine;
class DrawList2D;
class Texture;
class FontAtlas;
class Font;

namespace ui {
struct UIDrawList;
struct UIDrawItem;
}  // namespace ui

class UIDrawPass {
public:
    static constexpr int ORDER = 0;

    // Registers the 2D and world passes with the engine's RenderSystem; removed on destruction.
    explicit UIDrawPass(engine::Engine& engine);
    ~UIDrawPass();
    UIDrawPass(const UIDrawPass&) = delete;
    UIDrawPass& operator=(const UIDrawPass&) = delete;

    // Resolves the fonts of the texts on active objects of the loaded scenes (baking an atlas is
    // the UI's largest cost in its first frame), for a caller with time to spare before that
    // frame: a window whose driver is still loading.
    void Prepare();

    // Adds the items of a UI draw list to list in screen pixels (origin lower-left), in order.
    static void AppendCanvasItems(engine::Engine& engine, const ui::UIDrawList& items, DrawList2D& list);
    // Adds the enabled WorldText components of the loaded scenes (world units, one matrix each):
    // those drawn depth-tested, or (overMeshes) those drawn over the meshes.
    static void AppendWorldTexts(engine::Engine& engine, DrawList2D& list, bool overMeshes = false);

    // The texture an image item shows: its texture asset, else its sprite by name (see above);
    // nullptr for a plain rectangle.
    static const Texture* ResolveSprite(engine::Engine& engine, const ui::UIDrawItem& item);
    // The atlas of a text's font: the font asset, else fontName when it names a font file in the
    // assets (".ttf", ".otf", ".font.json"), else DejaVu Sans; nullptr when no font can be read.
    static const FontAtlas* ResolveFont(engine::Engine& engine, const Font* font,
                                        const std::string& fontName);

private:
    engine::Engine& _engine;
    int _pass2D = 0;
    int _worldPass = 0;
    int _overMeshesPass = 0;
};

}  // namespace engine
