#pragma once
// RectTransform: the rectangle of a UI object. It is a component beside the object's
// engine::Transform (which still holds rotation, scale and z).
//
// Geometry, in canvas units (y up):
//   P      = the parent's rectangle (GetRect of the parent's RectTransform); an object whose
//            parent has no RectTransform sees a zero-size parent at the parent's origin.
//   size   = P.size * (anchorMax - anchorMin) + sizeDelta
//   pivot  = P.min + P.size * lerp(anchorMin, anchorMax, pivot) + anchoredPosition,
//            in the parent's local space (whose origin is the parent's pivot).
//   GetRect() is the own rectangle relative to the own pivot: min = -pivot * size.
// Point anchors (anchorMin == anchorMax) make sizeDelta the size; stretch anchors make it the
// difference to the span between the anchors. Layout never reads rotation or scale; world
// corners and hit tests do.
//
// Transform sync (both ways), so that code working with Transforms sees UI objects where they
// are drawn. Under a screen-overlay canvas, world units are screen pixels with the origin at the
// lower-left corner of the screen (see Canvas).
//   - Every change of a rect value writes the Transform local position (x, y) of the object and
//     of its descendants, and marks the UI layout out of date; the UI system rewrites every rect
//     when its layout is out of date (see UISystem; screen-size and scaler changes count too).
//   - A change of the Transform's local position made elsewhere (SetPosition, a move tween) is
//     adopted at the next read or write of the rect: anchoredPosition becomes the new local
//     position minus the anchor reference point.
//   - Re-parenting: when the parent changed and the local position stayed (SetParent with
//     worldPositionStays = false, instantiation under a parent) the rect values are kept and the
//     position follows them; when the local position changed too (worldPositionStays = true) the
//     world position wins and anchoredPosition is adjusted. sizeDelta is never changed by it.
// The rectangle of a root canvas is driven by the canvas; values set on it are overwritten.
#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace engine {
class Transform;
}

namespace engine {
template <class T>
class TypeBuilder;
}

namespace engine::ui {

class Canvas;
class CanvasGroup;
class Graphic;
class GridLayoutGroup;
class HorizontalScrollSnap;
class Mask;

class RectTransform final : public Component {
public:
    static void Describe(TypeBuilder<engine::ui::RectTransform>& t);
    enum class Axis { Horizontal = 0, Vertical = 1 };

    RectTransform();
    ~RectTransform() override;
    std::string TypeName() const override { return "RectTransform"; }

    // Creates an object with a RectTransform under parent (nullptr: a root of the active scene).
    static engine::ui::RectTransform* Create(const std::string& name, GameObject* parent = nullptr);
    static engine::ui::RectTransform* Create(const std::string& name, engine::ui::RectTransform* parent);

    // Anchors, as fractions of the parent rectangle (0..1 typical; (0,0) lower-left).
    glm::vec2 AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(glm::vec2 v);
    glm::vec2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(glm::vec2 v);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    // The point of the own rectangle that anchoredPosition places (fractions; (0.5,0.5) centre).
    glm::vec2 Pivot() const { return _pivot; }
    void SetPivot(glm::vec2 v);
    // Position of the pivot relative to the anchor reference point, canvas units.
    glm::vec2 AnchoredPosition() const;
    void SetAnchoredPosition(glm::vec2 v);
    // Size relative to the span between the anchors, canvas units.
    glm::vec2 SizeDelta() const;
    void SetSizeDelta(glm::vec2 v);
    // Lower-left corner relative to the lower-left anchor, and upper-right corner relative to
    // the upper-right anchor, canvas units.
    glm::vec2 OffsetMin() const;
    void SetOffsetMin(glm::vec2 v);
    glm::vec2 OffsetMax() const;
    void SetOffsetMax(glm::vec2 v);
    // Makes the size along an axis `size` canvas units, keeping the anchors and the pivot's place.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The own rectangle relative to the pivot, canvas units.
    Rect GetRect() const;
    glm::vec2 Size() const { return GetRect().Size(); }
    // Corners, in the order lower-left, upper-left, upper-right, lower-right.
    // Local: relative to the pivot, canvas units (z = 0).
    std::array<glm::vec3, 4> GetLocalCorners() const;
    // World: through the object's Transform (screen pixels under a screen-overlay canvas).
    std::array<glm::vec3, 4> GetWorldCorners() const;
    // Canvas: in the root canvas's units, origin at the canvas's lower-left corner. Without a
    // canvas above, the world corners' x and y.
    std::array<glm::vec2, 4> GetCanvasCorners() const;
    // The axis-aligned bounds of the canvas corners.
    Rect CanvasRect() const;
    // True when a screen point (pixels, origin lower-left) lies on the rectangle; honours the
    // rotation and scale of the Transforms above. Meaningful under a screen-overlay canvas.
    bool ContainsScreenPoint(glm::vec2 screenPixels) const;

    // The parent's RectTransform, or nullptr.
    engine::ui::RectTransform* ParentRect() const;
    // The RectTransform of an object, or nullptr (cheaper than GetComponent).
    static engine::ui::RectTransform* Of(const GameObject& object);
    // The object's RectTransform, added when it has none.
    static engine::ui::RectTransform* Ensure(GameObject& object);
    // The root canvas above (or on) this object, or nullptr.
    engine::ui::Canvas* RootCanvas() const;

    // Writes the Transforms of this object and its descendants from the rect values now (the
    // setters and the UI system's late pass do this already).
    void ForceUpdateRectTransforms();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    friend class Canvas;
    friend class CanvasGroup;
    friend class CanvasScaler;
    friend class Graphic;
    friend class GridLayoutGroup;
    friend class HorizontalScrollSnap;
    friend class Mask;
    friend class UISystem;

    // The UI components of the same object; each attaches itself at its creation and detaches
    // when destroyed, so the per-frame passes need no component searches. One of each kind.
    struct Parts {
        engine::ui::Canvas* canvas = nullptr;
        Graphic* graphic = nullptr;
        Mask* mask = nullptr;
        GridLayoutGroup* grid = nullptr;
        HorizontalScrollSnap* snap = nullptr;
        CanvasGroup* group = nullptr;
    };
    // A root canvas on this object, or nullptr.
    engine::ui::Canvas* DrivingCanvas() const;
    // World corners from the current Transforms (no sync).
    std::array<glm::vec3, 4> WorldCornersNow() const;
    // True when a world point (x, y) lies on the rectangle, from the current Transforms.
    bool ContainsWorldPointNow(glm::vec2 p) const;

    // Adopts a Transform change made elsewhere (see the header comment) and drives a root
    // canvas's rect. Logically const: the rect's observable values are those after adoption.
    void Refresh() const;
    void RefreshNow();
    // Writes the own Transform local position from the rect values.
    void WriteTransform();
    // Refresh + WriteTransform for this object and all descendants.
    void SyncTree();
    // Refresh + WriteTransform for the ancestors (root first) and this object, so world
    // matrices are current.
    void SyncChain() const;
    // The anchor reference point in the parent's local space.
    glm::vec2 AnchorReference() const;
    // A layout pass of the UI system (UISystem::UpdateLayout) is open between these: a rect
    // worked out in it is kept until a rect value changes or the pass ends, so each node's rect
    // is computed once per pass instead of once for every descendant that asks for it.
    static void BeginLayoutPass();
    static void EndLayoutPass();
    // Sets the layout values without syncing (layout groups sync once afterwards).
    void SetLayoutValues(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 anchoredPosition,
                         glm::vec2 sizeDelta);

    glm::vec2 _anchorMin{0.5f, 0.5f};
    glm::vec2 _anchorMax{0.5f, 0.5f};
    glm::vec2 _pivot{0.5f, 0.5f};
    glm::vec2 _anchoredPosition{0.0f, 0.0f};
    glm::vec2 _sizeDelta{100.0f, 100.0f};
    Parts _parts;
    bool _dead = false;  // OnDestroy ran
    // ParentRect() cache: valid while the parent Transform and the rect epoch (bumped whenever
    // any RectTransform is made or destroyed) are those it was looked up with.
    mutable const Transform* _parentKey = nullptr;
    mutable uint64_t _parentEpoch = 0;
    mutable engine::ui::RectTransform* _parentRect = nullptr;
    // GetRect() during a layout pass: the pass and the rect version it was worked out in.
    mutable Rect _passRect{};
    mutable uint64_t _passRectPass = 0;
    mutable uint64_t _passRectVersion = 0;
    Ref<Transform> _syncedParent;  // parent at the last write
    glm::vec3 _syncedLocal{0.0f};  // Transform local position at the last write
    bool _synced = false;
};

}  // namespace engine::ui
