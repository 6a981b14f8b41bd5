#pragma once
// CurtainController: two panels, one from each side of the screen, that slide together over the
// level while the level manager replaces it and slide apart when the new level is ready.
//
// A panel's state is its width (the x of its rectangle's size delta; y is never changed): closed
// is half the canvas width (the UIManager's rectangle), open is 0. Panels are expected to be
// anchored at their own side of the screen. `_curtainsOpened` changes when a transition starts:
// while a slide runs the curtain already counts as being in its target state.
//
// Callbacks: CloseCurtain's runs once the panels cover the screen, OpenCurtain's once they are
// fully open. Asked for in the state it leads to, a transition calls back at once (before
// returning) with no animation; while a slide towards that state is still running, its callback
// instead runs when that slide ends. A transition asked for while the opposite slide is running
// first finishes that slide (its panels jump to their end and its callbacks run), so the two
// never fight over the widths. Without both panels a transition logs an error and calls back at
// once.
//
// Start-up (a routine begun before the first frame): takes the UIManager, closes at once, waits
// 0.25 s of game time, then OpenCurtain() with no callback (nothing when a level load has opened
// it meanwhile).
#include <vector>

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "template/managers/Singleton.h"
#include "template/ui/TamberCallback.h"

namespace engine {
template <class T>
class TypeBuilder;
namespace ui {
class RectTransform;
}
}  // namespace engine

namespace TamberTemplate::UI {

class UIManager;

class CurtainController : public Managers::Singleton<CurtainController> {
public:
    float curtainAnimDuration = 0.5f;  // editor; seconds of each closing or opening slide
    float curtainLevelLoadDuration =
        0.5f;  // editor; the delay the level manager passes to OpenCurtain after a load

    // Width of the UIManager's rectangle in canvas units (the screen width without one).
    float GetCanvasWidth() const;
    // Closes at once, without animation; nothing (and no log) when already closed.
    void CloseCurtainDirectly();
    // Slides closed over curtainAnimDuration, then calls callback; at once when already closed.
    void CloseCurtain(TamberCallback callback = nullptr);
    // After `delay` seconds slides open over curtainAnimDuration, then calls callback; at once
    // when already open.
    void OpenCurtain(TamberCallback callback = nullptr, float delay = 0.0f);
    // The curtain is open or opening.
    bool IsOpened() const { return _curtainsOpened; }
    // A slide (or its delay) is still running.
    bool IsSliding() const;

    static void Describe(engine::TypeBuilder<CurtainController>& t);

protected:
    void Start() override;

private:
    engine::Routine StartUp();
    static void setWidth(engine::ui::RectTransform* rectTransform, float width);
    // Starts the two slides (right, then left) to `width`; callback on the left one's end.
    void Slide(float width, float delay, TamberCallback callback);
    // Calls the callbacks of the slide that has just ended.
    void SlideEnded();
    // False (with an error) when a panel is missing.
    bool HasPanels() const;
    // Finishes a slide still running: panels at its end, its callback called.
    void FinishRunningSlide();

    engine::Ref<engine::ui::RectTransform> leftCurtain;   // editor; the left panel
    engine::Ref<engine::ui::RectTransform> rightCurtain;  // editor; the right panel
    bool _curtainsOpened = true;
    engine::Ref<UIManager> _uiManager;
    engine::Tween _rightTween;
    engine::Tween _leftTween;
    std::vector<TamberCallback> _slideCallbacks;  // called when the running slide ends, in order
};

}  // namespace TamberTemplate::UI
