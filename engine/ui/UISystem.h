#pragma once
// UISystem: the per-run side of the UI: layout, colour transitions, the draw list, hit tests and
// fingers on UI.
//
// Frame phases (see engine/core/Engine.h for the frame order):
//   TouchDispatch (step 5)  fingers of the InputSystem become presses, drags and clicks on UI.
//   Late (step 9)           layout of every canvas when it is out of date (layout groups, scroll
//                           snaps, rect -> Transform sync), button colour transitions; the draw
//                           list is built on first request after it.
//
// Layout runs only when something it reads changed since the last one: a rect's values (setters,
// layout groups), the structure of the scenes (objects made, destroyed, re-parented, reordered,
// activated; components added, destroyed, enabled, disabled: Engine::StructureVersion), the
// screen size, a canvas's scale factor (its scaler's settings) or a grid's settings. Hit tests
// lay out first when it is out of date and otherwise read the last layout, so a press costs no
// layout of its own. Texts, colours, masks and canvas groups take no part in layout (draw list
// and hit tests read them as they are). A Transform moved by other code (a move tween) is where
// it is drawn and hit at once; its rect adopts the move at its next read or layout.
//
// Fingers on UI. A finger that touches down is tested against the raycast-target graphics of
// every enabled canvas, topmost first (reverse draw order; masks and canvas groups honoured).
// The nearest active Button on the hit graphic's object or its parents is pressed, and the
// nearest HorizontalScrollSnap there may take a drag once the finger has moved
// Settings().dragThresholdPixels from where it went down (the drag then cancels the press). When
// the finger lifts over a graphic whose nearest Button is the pressed one, the button clicks if
// it is interactable (Button.h).
//
// Fingers over UI still reach the touch-input layer: the finger notifications of TouchInput /
// InputSystem fire for them as for any finger. The UI installs the input system's "pointer over
// UI" query, so each Finger knows whether it StartedOverGui(); the consumers decide: the finger-
// down detector and finger selection skip such fingers by default (their ignoreStartedOverGui
// setting), and other listeners may check the flag. This keeps a joystick or a swipe working
// when it starts on a decorative image, and lets taps on buttons not select 3D objects.
#include <functional>
#include <glm/glm.hpp>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/UIDrawList.h"

namespace engine::ui {

class Canvas;
class Button;
class Graphic;
class GridLayoutGroup;
class HorizontalScrollSnap;
class RectTransform;

struct UISettings {
    // Screen pixels a finger must move before a scroll control takes it as a drag.
    float dragThresholdPixels = 10.0f;
};

class UISystem : public System {
public:
    explicit UISystem(engine::Engine& engine);
    ~UISystem() override;

    int Priority() const override { return 100; }  // after the input system and the camera brain
    void TouchDispatch() override;
    void Late() override;

    UISettings& Settings() { return _settings; }

    // Lays out every enabled root canvas now, whether or not it is out of date.
    void UpdateLayout();
    // True when something a layout reads changed since the last layout (see above).
    bool LayoutDirty() const;
    // Layouts run so far (diagnostics and benchmarks).
    uint64_t LayoutPasses() const { return _layoutPasses; }
    // Marks the layout of every canvas out of date. Called by RectTransform when its values
    // change and by the layout components; not for game code.
    static void MarkLayoutDirty();
    // Grows by one at every MarkLayoutDirty (process-wide).
    static uint64_t RectVersion();
    // The draw list of the last late phase; valid until the next late phase. Built on first
    // request after each late phase, so headless runs that draw nothing never build it.
    const UIDrawList& DrawList();
    // Enabled root canvases in draw order.
    std::vector<engine::ui::Canvas*> Canvases() const;
    // The same into `out` (cleared first), without allocating once out has grown.
    void Canvases(std::vector<engine::ui::Canvas*>& out) const;

    // Hit tests at a screen point (pixels, origin lower-left), on the current layout.
    // Every raycastable graphic under the point, topmost first.
    std::vector<Graphic*> RaycastAll(glm::vec2 screenPixels);
    // The topmost one, or nullptr.
    Graphic* RaycastTop(glm::vec2 screenPixels);
    // True when some raycastable graphic is under the point.
    bool IsPointerOverUI(glm::vec2 screenPixels) { return RaycastTop(screenPixels) != nullptr; }

    // Pointer events in screen pixels (origin lower-left), by pointer id. The touch-dispatch
    // phase feeds the InputSystem's fingers through these; call them directly only without
    // the input system (tools).
    void PointerDown(int pointer, glm::vec2 screenPixels);
    void PointerMove(int pointer, glm::vec2 screenPixels);
    void PointerUp(int pointer, glm::vec2 screenPixels);

    // Registration by components (OnEnable / OnDisable).
    void RegisterCanvas(engine::ui::Canvas& canvas);
    void UnregisterCanvas(engine::ui::Canvas& canvas);
    void RegisterButton(Button& button);
    void UnregisterButton(Button& button);
    void RegisterGrid(GridLayoutGroup& grid);
    void UnregisterGrid(GridLayoutGroup& grid);

private:
    struct Pointer {
        Ref<Button> press;               // the button the press went to (may be not interactable)
        bool pressCounted = false;       // the button shows it as pressed
        Ref<HorizontalScrollSnap> drag;  // the scroll control that may take a drag
        glm::vec2 downAt{0.0f};
        bool dragging = false;
    };
    using MaskStack = std::vector<const engine::ui::RectTransform*>;
    void ReleasePress(Pointer& p);
    void BuildDrawList();
    // Lays out when the layout is out of date.
    void LayoutIfDirty();
    // Visits the enabled graphics below `object` in draw order (see the .cpp).
    template <class F>
    static void WalkGraphics(GameObject& object, MaskStack& masks, F& visit);

    engine::Engine& _engine;
    UISettings _settings;
    std::vector<Ref<engine::ui::Canvas>> _canvases;  // in enable order
    std::vector<Ref<Button>> _buttons;
    std::vector<Ref<GridLayoutGroup>> _grids;  // enabled grids, for their settings
    // Storage the per-frame layout reuses (no allocation per frame once it has grown).
    std::vector<engine::ui::Canvas*> _layoutCanvases;
    std::vector<GameObject*> _layoutStack;
    std::unordered_map<int, Pointer> _pointers;
    UIDrawList _drawList;
    bool _drawListStale = true;
    // What the last layout was made from (see LayoutDirty).
    struct LaidOut {
        uint64_t rectVersion = 0;
        uint64_t structureVersion = 0;
        glm::ivec2 screen{-1, -1};
        std::vector<float> scales;  // ScaleFactor() of each of _canvases, in order
    };
    LaidOut _laidOut;
    uint64_t _layoutPasses = 0;
};

// True when the current engine's UI has a raycastable graphic under the screen point (pixels,
// origin lower-left); false without an engine or a UI.
bool IsPointerOverUI(glm::vec2 screenPixels);

}  // namespace engine::ui
