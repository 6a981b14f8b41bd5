// UI components from a scene document: field names and forms as designers write them, rects
// placed from their file values (not from the file's transform position), and a data-bound click.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "UITestScene.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ComponentJson.h"
#include "engine/assets/SceneReader.h"
#include "engine/reflect/EngineTypes.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasText.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"

using namespace engine;
using namespace engine::ui;
using ui_test::ExpectRectNear;

namespace {

// The ids let one object refer to another: the button's onClick names object 2, the Bar, and its
// Image component. Bar's transform position (5, 5, 0) disagrees with its rect fields on purpose,
// to show that the rect fields win. Several groups are partial, such as padding with only left, so
// the loader has to accept missing members.
constexpr const char* SCENE = R"({"objects": [
  {"id": 1, "name": "Canvas", "components": [
    {"type": "RectTransform"},
    {"type": "Canvas", "fields": {"sortingOrder": 2}},
    {"type": "CanvasScaler", "fields": {"referenceResolution": [540, 960], "matchWidthOrHeight": 1}}],
   "children": [
    {"id": 2, "name": "Bar", "transform": {"position": [5, 5, 0]}, "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                           "anchoredPosition": [0, -20], "sizeDelta": [-40, 100]}},
      {"type": "Image", "fields": {"color": [1, 0, 0, 1], "spriteName": "ui/bar", "raycastTarget": false}},
      {"type": "GridLayoutGroup", "fields": {"cellSize": [80, 80], "spacing": [10, 0], "padding": {"left": 20},
                                             "constraint": "FixedColumnCount", "constraintCount": 4,
                                             "childAlignment": "MiddleCenter"}}]},
    {"id": 3, "name": "Continue", "components": [
      {"type": "RectTransform", "fields": {"sizeDelta": [300, 120]}},
      {"type": "Image"},
      {"type": "Button", "fields": {"colors": {"pressedColor": [0.5, 0.5, 0.5, 1]},
        "onClick": [{"target": {"ref": 2, "component": "Image"}, "method": "SetAlpha", "argument": 0.25}]}}],
     "children": [
      {"name": "Label", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
        {"type": "CanvasText", "fields": {"text": "Continue", "fontSize": 40, "alignment": "MiddleCenter"}}]}]}]}]})";

// Loads the document, then checks placement, plain fields, enums written by name, nested values
// and the click binding, and last a save and restore of one component.
TEST(UITypesTest, ScreensLoadFromSceneDocuments) {
    // Comes before the read because the document names its component types and fields as strings,
    // which are resolved through the registered types.
    RegisterEngineTypes();
    Engine e;
    SceneReader reader(e.GetSystem<AssetDatabase>(), "ui.scene.json");
    LoadError error;
    ASSERT_TRUE(reader.ReadScene(nlohmann::json::parse(SCENE), e.ActiveScene(), error)) << error.message;
    // One frame runs before the rects are checked, so the layout and the late pass have had their
    // chance to move things.
    e.Step(1.0f / 60);

    GameObject* bar = e.FindObject("Bar");
    ASSERT_NE(bar, nullptr);
    // The reference is half the screen, matched by height: scale 2, canvas 540 x 960.
    ExpectRectNear(bar->GetComponent<engine::ui::RectTransform>()->CanvasRect(), {20, 840, 500, 100});
    // Bar's rect above: the width is 540 - 40 = 500, centred at x 270, so it starts at 20. The top
    // is 960 - 20 = 940, and 100 units down from it is 840.
    EXPECT_EQ(bar->GetComponent<Image>()->spriteName, "ui/bar");
    EXPECT_FALSE(bar->GetComponent<Image>()->raycastTarget);
    auto* grid = bar->GetComponent<GridLayoutGroup>();
    EXPECT_EQ(grid->constraint, GridLayoutGroup::Constraint::FixedColumnCount);
    EXPECT_EQ(grid->childAlignment, TextAnchor::MiddleCenter);
    EXPECT_FLOAT_EQ(grid->padding.left, 20);

    GameObject* label = e.FindObject("Label");
    auto* text = label->GetComponent<CanvasText>();
    EXPECT_EQ(text->text, "Continue");
    // The label stretches over its parent with no inset, so it has the button's own rect: 300 x
    // 120 centred on (270, 480).
    ExpectRectNear(label->GetComponent<engine::ui::RectTransform>()->CanvasRect(), {120, 420, 300, 120});

    auto* button = e.FindObject("Continue")->GetComponent<Button>();
    EXPECT_EQ(button->colors.pressedColor, Color(0.5f, 0.5f, 0.5f, 1.0f));
    // Click runs the bound call, SetAlpha with 0.25 on Bar's Image, whose alpha was 1 in the
    // document. The next check therefore proves that both the reference and the argument were
    // resolved.
    EXPECT_TRUE(button->Click());
    EXPECT_FLOAT_EQ(bar->GetComponent<Image>()->color.a, 0.25f);

    // A component's JSON round trip keeps its rect.
    auto* rect = bar->GetComponent<engine::ui::RectTransform>();
    const nlohmann::json saved = ComponentToJson(*rect);
    // Moves the rect away from the saved state. Without this the final check would pass even if
    // restoring did nothing; left here, the bar would be at (27, 867).
    rect->SetAnchoredPosition({7, 7});
    std::string message;
    ASSERT_TRUE(ComponentFromJson(*rect, saved, &message)) << message;
    e.Step(1.0f / 60);
    ExpectRectNear(rect->CanvasRect(), {20, 840, 500, 100});
}

}  // namespace
