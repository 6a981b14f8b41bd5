#pragma once
// CanvasText: the rich canvas text component (a TextGraphic with the defaults of such
// components: 36 units, upper-left, white). Text widgets look for Text, then WorldText, then
// CanvasText on their object; the three are distinct component types.
#include <string>

#include "engine/ui/TextGraphic.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace engine::ui {

class CanvasText : public TextGraphic {
public:
    static void Describe(TypeBuilder<CanvasText>& t);
    CanvasText() { fontSize = 36.0f; }
    std::string TypeName() const override { return "CanvasText"; }
};

}  // namespace engine::ui
