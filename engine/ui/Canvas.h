#pragma once
// Canvas: the root of a tree of UI objects, drawn over the 3D scene (screen-space overlay, the
// only mode this engine has).
//
// A root canvas (no canvas on a parent object) drives its own RectTransform every time it is
// read: size = screen pixels / scale factor (canvas units), pivot at its centre, and its
// Transform at the centre of the screen in pixels with a uniform scale of the scale factor and no
// rotation (the scale is set as its local scale: keep the parents of a root canvas unscaled, or
// better, keep it a root of the scene). So world units below a root canvas are screen pixels,
// origin at the lower-left corner of the screen, y up. The scale factor comes from a CanvasScaler on the same
// object (1 without). A canvas below another canvas is an ordinary rect of its parent's tree.
//
// Canvases draw in order of sortingOrder (lower first), then in the order they were enabled;
// inside a canvas, parents draw before children and children in sibling order.
#include <glm/glm.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Rect.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace engine::ui {

class RectTransform;
class CanvasScaler;

class Canvas : public Component {
public:
    static void Describe(TypeBuilder<engine::ui::Canvas>& t);
    enum class RenderMode { ScreenSpaceOverlay = 0 };

    std::string TypeName() const override { return "Canvas"; }

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;  // editor
    int sortingOrder = 0;                                    // editor; higher draws on top

    // Canvas units per screen pixel inverse: screen pixels = canvas units x ScaleFactor().
    float ScaleFactor() const;
    // Size of a root canvas in canvas units (screen size / scale factor); of a nested canvas, its rect size.
    glm::vec2 Size() const;
    // True when no parent object carries a canvas.
    bool IsRootCanvas() const;
    // Screen pixels (origin lower-left) to canvas units (origin at the canvas's lower-left corner),
    // and back. Root canvases only: a nested canvas answers with its root's conversion.
    glm::vec2 ScreenToCanvas(glm::vec2 screenPixels) const;
    glm::vec2 CanvasToScreen(glm::vec2 canvasUnits) const;
    // The canvas's RectTransform (added at creation when the object lacks one).
    engine::ui::RectTransform* RectTransform() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class RectTransform;
    friend class CanvasScaler;
    // Writes the driven values of a root canvas's rect and its Transform.
    void DriveRect(engine::ui::RectTransform& rect) const;
    const engine::ui::Canvas* Root() const;
    glm::vec2 ScreenSize() const;

    Ref<engine::ui::RectTransform> _rect;
    CanvasScaler* _scaler = nullptr;  // the scaler on the same object (it attaches itself)
};

}  // namespace engine::ui
