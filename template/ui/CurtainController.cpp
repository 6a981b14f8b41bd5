/*
 * Drives the widths of two panels with a pair of tweens and keeps a list of callbacks for the
 * slide in progress. CloseCurtain() and OpenCurtain() take the same path: join a slide already
 * going their way, or else finish what runs, check the state, flip it, set the starting widths and
 * hand over to Slide(). The left tween's completion leads to SlideEnded(), which empties the list
 * and calls what was in it. Read together, _curtainsOpened and IsSliding() tell open, closed,
 * opening and closing apart.
 */
#include "template/ui/CurtainController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "template/ui/UIManager.h"

namespace TamberTemplate::UI {

namespace {
constexpr double START_UP_OPEN_DELAY = 0.25;  // seconds of game time behind the closed curtain at start-up
}

void CurtainController::Describe(engine::TypeBuilder<CurtainController>& t) {
    t.Field("leftCurtain", &CurtainController::leftCurtain, engine::FieldFlags::Private);
    t.Field("rightCurtain", &CurtainController::rightCurtain, engine::FieldFlags::Private);
    t.Field("curtainAnimDuration", &CurtainController::curtainAnimDuration);
    t.Field("curtainLevelLoadDuration", &CurtainController::curtainLevelLoadDuration);
    t.Method("CloseCurtainDirectly", &CurtainController::CloseCurtainDirectly);
}

void CurtainController::Start() {
    StartRoutine(StartUp());
}

engine::Routine CurtainController::StartUp() {
    // The manager is taken first because closing measures the canvas through it. _curtainsOpened
    // starts out true, so the close that follows does its work instead of returning early.
    _uiManager = UIManager::Request();
    CloseCurtainDirectly();
    co_await engine::WaitForSeconds(START_UP_OPEN_DELAY);
    OpenCurtain();
}

// Half of this is one panel's closed width: a canvas 1080 wide gives 540 for each side.
float CurtainController::GetCanvasWidth() const {
    if (const UIManager* manager = _uiManager.Get())
        if (const engine::ui::RectTransform* rect = manager->RectTransform()) return rect->GetRect().width;
    return static_cast<float>(Engine().Screen().width);
}

void CurtainController::setWidth(engine::ui::RectTransform* rectTransform, float width) {
    if (!rectTransform) return;
    rectTransform->SetSizeDelta({width, rectTransform->SizeDelta().y});
}

// The callers flip the state before asking, so a curtain that lacks a panel still reports the
// state it was asked for.
bool CurtainController::HasPanels() const {
    if (leftCurtain && rightCurtain) return true;
    engine::Log::Error(
        "CurtainController: leftCurtain and rightCurtain must both be set; the curtain changes state without "
        "moving");
    return false;
}

bool CurtainController::IsSliding() const {
    return _leftTween.IsActive() || _rightTween.IsActive();
}

void CurtainController::FinishRunningSlide() {
    // A callback may start another transition; that one is finished too, so that whatever comes
    // next starts from panels at rest. The bound only stops callbacks that restart forever.
    for (int round = 0; round < 8 && IsSliding(); ++round) {
        // The handles are copied and cleared before the kills, because Kill(true) completes a
        // tween and may run callbacks that start a new slide, whose handles a later clearing would
        // drop. The right one goes first: the left one's completion runs the callbacks, and both
        // panels should be at their end by then.
        engine::Tween right = _rightTween;
        engine::Tween left = _leftTween;
        _rightTween = engine::Tween();
        _leftTween = engine::Tween();
        right.Kill(true);
        left.Kill(true);
    }
}

void CurtainController::CloseCurtainDirectly() {
    FinishRunningSlide();
    // Checked after the finishing step: a closing slide has then reached its end and nothing is
    // left to do, while an opening one is fully open and gets closed here. The panels are handled
    // separately with null checks, so a single panel still closes.
    if (!_curtainsOpened) return;
    const float w = GetCanvasWidth() * 0.5f;
    setWidth(rightCurtain.Get(), w);
    setWidth(leftCurtain.Get(), w);
    if (engine::ui::RectTransform* right = rightCurtain.Get()) right->gameObject()->SetActive(true);
    if (engine::ui::RectTransform* left = leftCurtain.Get()) left->gameObject()->SetActive(true);
    _curtainsOpened = false;
    engine::Log::Info("Curtain is closed!");
}

void CurtainController::CloseCurtain(TamberCallback callback) {
    if (IsSliding() && !_curtainsOpened) {
        if (callback) _slideCallbacks.push_back(std::move(callback));
        return;
    }
    FinishRunningSlide();
    // The state is looked at after FinishRunningSlide(), since the callbacks it runs may have
    // closed the curtain themselves.
    if (!_curtainsOpened) {
        if (callback) callback();
        return;
    }
    _curtainsOpened = false;
    if (!HasPanels()) {
        if (callback) callback();
        return;
    }
    rightCurtain->gameObject()->SetActive(true);
    leftCurtain->gameObject()->SetActive(true);
    const float w = GetCanvasWidth() * 0.5f;
    // Slide() animates from the current width, so the panels are first put at the open width,
    // whatever size they had before.
    setWidth(rightCurtain.Get(), 0.0f);
    setWidth(leftCurtain.Get(), 0.0f);
    Slide(w, 0.0f, std::move(callback));
}

void CurtainController::OpenCurtain(TamberCallback callback, float delay) {
    // A request that joins the running slide keeps that slide's timing; its own delay is not used.
    if (IsSliding() && _curtainsOpened) {
        if (callback) _slideCallbacks.push_back(std::move(callback));
        return;
    }
    FinishRunningSlide();
    if (_curtainsOpened) {
        if (callback) callback();
        return;
    }
    // Flipped before the delay passes, so IsOpened() is already true while the panels still cover
    // the screen.
    _curtainsOpened = true;
    if (!HasPanels()) {
        if (callback) callback();
        return;
    }
    const float w = GetCanvasWidth() * 0.5f;
    setWidth(rightCurtain.Get(), w);
    setWidth(leftCurtain.Get(), w);
    Slide(0.0f, delay, std::move(callback));
}

void CurtainController::Slide(float width, float delay, TamberCallback callback) {
    // The slides belong to the curtain: a panel destroyed meanwhile stops being written, but the
    // slide still ends and calls back.
    auto slide = [&](const engine::Ref<engine::ui::RectTransform>& panel) {
        // Copied because the tween's getter and setter outlive this call, while `panel` is just a
        // reference.
        engine::Ref<engine::ui::RectTransform> rect = panel;
        return engine::Tweens::Float([rect] { return rect ? rect->SizeDelta().x : 0.0f; },
                                     [rect](float value) { setWidth(rect.Get(), value); }, width,
                                     curtainAnimDuration)
            .SetDelay(delay)
            .SetTarget(this);
    };
    // Any earlier slide must be finished before this point, as both callers see to; callbacks
    // still waiting in the list would be lost here.
    _slideCallbacks.clear();
    if (callback) _slideCallbacks.push_back(std::move(callback));
    _rightTween = slide(rightCurtain);
    // Both slides share one delay and duration, so the left one's end stands for the pair and the
    // callbacks run once.
    _leftTween = slide(leftCurtain).OnComplete([self = engine::Ref<CurtainController>(this)] {
        if (CurtainController* curtain = self.Get()) curtain->SlideEnded();
    });
}

void CurtainController::SlideEnded() {
    // Dropped before the callbacks run, so the left slide that has just ended no longer counts in
    // IsSliding().
    _leftTween = engine::Tween();
    // Taken first: a callback may start the next slide.
    std::vector<TamberCallback> callbacks = std::move(_slideCallbacks);
    _slideCallbacks.clear();
    for (TamberCallback& callback : callbacks) callback();
}

NESTWORK_REGISTER(r.Component<CurtainController>());

}  // namespace TamberTemplate::UI
