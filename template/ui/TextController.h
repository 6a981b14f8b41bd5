#pragma once
// TextController: writes prefix + text + suffix into the text component on its own object: the
// UI text label (Text) when there is one, else the world-space text (WorldText), else the canvas
// text (CanvasText). The three are looked up once, at creation. Used as the label of level and
// money texts, deposit areas and operator gates.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
template <class T>
class TypeBuilder;
namespace ui {
class CanvasText;
class Text;
class WorldText;
}  // namespace ui
}  // namespace engine

namespace TamberTemplate::UI {

class TextController : public engine::Component {
public:
    std::string prefix;  // editor; put in front of every text
    std::string suffix;  // editor; put after every text

    // Shows prefix + text + suffix on exactly one text component (see above); logs an error and
    // shows nothing when the object has none.
    virtual void UpdateText(std::string text);

    static void Describe(engine::TypeBuilder<TextController>& t);

protected:
    // Looks up the three text components on the own object.
    void Awake() override;

private:
    engine::Ref<engine::ui::WorldText> _textMesh;
    engine::Ref<engine::ui::CanvasText> _textMeshUI;
    engine::Ref<engine::ui::Text> _textUI;
};

}  // namespace TamberTemplate::UI
