#pragma once
// TextGraphic: the common part of the canvas text components (Text, CanvasText): a string drawn
// inside the object's rectangle with a font, a size in canvas units and one of nine alignments,
// in the graphic's colour. Layout of glyphs is the renderer's; the UI only hands these on.
#include <string>

#include "engine/assets/Font.h"
#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/ui/MaskableGraphic.h"
#include "engine/ui/TextAnchor.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace engine::ui {

class TextGraphic : public MaskableGraphic {
public:
    static void Describe(TypeBuilder<TextGraphic>& t);
    std::string text;                              // editor
    Ref<Font> font;                                // editor; none: the font named by fontName
    std::string fontName = "DejaVuSans";           // editor
    float fontSize = 14.0f;                        // editor; canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;  // editor
    // An outline that keeps the text readable over any background (grass, a sand path, sky):
    // the text drawn first in this colour shifted by outlineWidth canvas units in eight
    // directions, under the text itself. Alpha 0 (the default): none. Its alpha follows the
    // text's (a fading text fades its outline).
    Color outlineColor{0.0f, 0.0f, 0.0f, 0.0f};  // editor
    float outlineWidth = 3.0f;                    // editor; canvas units

    // Shortcuts for game code.
    const std::string& GetText() const { return text; }
    void SetText(std::string value) { text = std::move(value); }
};

}  // namespace engine::ui
