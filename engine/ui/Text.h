#pragma once
// Text: the engine's basic UI label (a TextGraphic with the classic label defaults: 14 units,
// upper-left, dark grey).
#include <string>

#include "engine/ui/TextGraphic.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace engine::ui {

class Text : public TextGraphic {
public:
    static void Describe(TypeBuilder<Text>& t);
    Text() { color = Color(0.196f, 0.196f, 0.196f, 1.0f); }
    std::string TypeName() const override { return "Text"; }
};

}  // namespace engine::ui
