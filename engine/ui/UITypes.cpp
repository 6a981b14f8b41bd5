/*
 * Gives the type registry the names under which the UI's enums, records and components are known
 * to reflection. One call works through a fixed list: enums with their values spelled out, then
 * records, then components. It keeps no state of its own; everything goes to the registry passed
 * in. Among the components the order matters, since a base has to be registered before the types
 * that build on it.
 */
#include "engine/ui/UITypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/CanvasText.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalScrollSnap.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/PageIndicator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/WorldText.h"

namespace engine {

void RegisterUITypes(TypeRegistry& r) {
    using namespace ui;
    constexpr const char* ns = "engine::ui";
    // Values run row by row, so a number is row times three plus column: MiddleRight is 1 * 3 + 2
    // = 5. This enum goes under "engine", while the rest of the list uses ns.
    r.Enum<TextAnchor>("TextAnchor",
                       {{"UpperLeft", 0},
                        {"UpperCenter", 1},
                        {"UpperRight", 2},
                        {"MiddleLeft", 3},
                        {"MiddleCenter", 4},
                        {"MiddleRight", 5},
                        {"LowerLeft", 6},
                        {"LowerCenter", 7},
                        {"LowerRight", 8}},
                       "engine");
    // A nested enum gets one flat name, which need not equal its C++ name. The numbers are written
    // by hand and must agree with the enumerators.
    r.Enum<Canvas::RenderMode>("CanvasRenderMode", {{"ScreenSpaceOverlay", 0}}, ns);
    r.Enum<CanvasScaler::ScaleMode>("CanvasScaleMode", {{"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1}},
                                    ns);
    r.Enum<CanvasScaler::ScreenMatchMode>("ScreenMatchMode",
                                          {{"MatchWidthOrHeight", 0}, {"Expand", 1}, {"Shrink", 2}}, ns);
    r.Enum<Button::Transition>("ButtonTransition", {{"None", 0}, {"ColorTint", 1}}, ns);
    r.Enum<GridLayoutGroup::Corner>(
        "GridCorner", {{"UpperLeft", 0}, {"UpperRight", 1}, {"LowerLeft", 2}, {"LowerRight", 3}}, ns);
    r.Enum<GridLayoutGroup::Axis>("GridAxis", {{"Horizontal", 0}, {"Vertical", 1}}, ns);
    r.Enum<GridLayoutGroup::Constraint>("GridConstraint",
                                        {{"Flexible", 0}, {"FixedColumnCount", 1}, {"FixedRowCount", 2}}, ns);
    r.Record<ColorBlock>("ColorBlock", ns);
    r.Record<RectOffset>("RectOffset", ns);

    r.Component<engine::ui::RectTransform>("RectTransform", ns);
    r.Component<engine::ui::Canvas>("Canvas", ns);
    r.Component<CanvasScaler>("CanvasScaler", ns);
    r.Component<CanvasGroup>("CanvasGroup", ns);
    r.Component<SafeArea>("SafeArea", ns);
    // Bases first, so that their fields are known when the derived types describe themselves.
    r.Component<Graphic>("Graphic", ns);
    r.Component<MaskableGraphic>("MaskableGraphic", ns);
    r.Component<TextGraphic>("TextGraphic", ns);
    r.Component<Image>("Image", ns);
    r.Component<Text>("Text", ns);
    r.Component<CanvasText>("CanvasText", ns);
    // WorldText derives straight from Component, so its place does not depend on the graphics
    // above.
    r.Component<WorldText>("WorldText", ns);
    r.Component<Button>("Button", ns);
    r.Component<GridLayoutGroup>("GridLayoutGroup", ns);
    r.Component<Mask>("Mask", ns);
    r.Component<HorizontalScrollSnap>("HorizontalScrollSnap", ns);
    r.Component<PageIndicator>("PageIndicator", ns);
}

}  // namespace engine
