#pragma once
// InputSystem: fingers, mouse and keys of one run, and the touch-input dispatch.
//
// Index
//   Frame phases   Input (step 2): posted events become finger, mouse and key states.
//                  TouchDispatch (step 5): finger notifications; selections end with their finger.
//   Injection      InjectPress / InjectMove / InjectRelease (fingers), mouse, keys, Post(event).
//   Queries        fingers, touches, mouse, keys (game code uses the static Input and TouchInput).
//   Gate           TouchInput components open the finger notifications while one is enabled.
//   Hooks          "is over UI" query; the picker (ray cast) for SelectByFinger.
//
// Events posted at any time take effect at the next Input phase, in order. A finger that is
// pressed and released (or a key pressed and released) between two frames is seen down in one
// frame and up in the next, never both in one frame: the later event waits a frame. Moves of one
// finger within a frame coalesce (the last position wins).
//
// Touch dispatch, every frame, for each active finger in index order, while the gate is open:
//   OnFingerDown (press frame), OnFingerUpdate (every frame the finger is active, press and
//   release frames included), OnFingerUp (release frame). On the release frame, every Selectable
//   selected by that finger then gets its select-up (and deselect) — also while the gate is
//   closed, so a selection never outlives its finger. When the gate closes, selections made with
//   a finger are deselected at once, and onTouchClosed tells the components that hold a finger
//   to let it go (no finger-up reaches them for a finger held through the closing).
#include <array>
#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/events/Notification.h"
#include "engine/input/Finger.h"
#include "engine/input/InputEvent.h"
#include "engine/input/KeyCode.h"
#include "engine/input/PickHit.h"
#include "engine/input/Touch.h"

namespace engine {

class Selectable;

class InputSystem : public System {
public:
    explicit InputSystem(engine::Engine& engine);
    ~InputSystem() override;

    int Priority() const override { return -100; }  // input state before any other system's phase
    void Input() override;
    void TouchDispatch() override;

    // --- Injection (tests, the automatic player, the platform layer). Pixels, origin bottom-left.
    void Post(const InputEvent& event);
    // Finger `finger` (>= 0; 0 is the mouse) touches down at `pixels`.
    void InjectPress(int finger, glm::vec2 pixels);
    // Finger moves to `pixels`; finger 0 while up moves the mouse without pressing.
    void InjectMove(int finger, glm::vec2 pixels);
    // Finger lifts where it is, or at `pixels`.
    void InjectRelease(int finger);
    void InjectRelease(int finger, glm::vec2 pixels);
    // The mouse (finger 0) moves / its button `button` goes down or up (0 presses finger 0).
    void InjectMouseMove(glm::vec2 pixels) { InjectMove(0, pixels); }
    void InjectMouseButton(int button, bool down);
    void InjectKey(KeyCode key, bool down);

    // --- Fingers.
    // Active fingers (touching, or lifted this frame) in index order; valid until the next Input phase.
    const std::vector<Finger*>& ActiveFingers() const { return _active; }
    // The finger of an index, or nullptr when that index never touched.
    Finger* GetFinger(int index) const;

    // --- Legacy-style queries (see Input).
    int TouchCount() const { return static_cast<int>(_active.size()); }
    // Touch i (0 ≤ i < TouchCount(), fingers in index order); out of range: logged, a default touch.
    Touch GetTouch(int index) const;
    glm::vec2 MousePosition() const { return _mouse; }
    glm::vec2 MouseDelta() const { return _mouse - _mouseLast; }
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    bool GetKey(KeyCode key) const;
    bool GetKeyDown(KeyCode key) const;
    bool GetKeyUp(KeyCode key) const;
    // "Mouse X" / "Mouse Y": mouse pixels moved this frame x 0.1; "Horizontal" / "Vertical":
    // -1, 0 or 1 from the arrow keys and A/D, S/W. Unknown names: logged once, 0.
    float GetAxis(const std::string& name);

    // --- Touch notifications (raised while the gate is open; the Finger* stays valid for the run).
    Notification<Finger*> onFingerDown;
    Notification<Finger*> onFingerUpdate;
    Notification<Finger*> onFingerUp;
    // The gate closed: every finger held now reaches no listener any more (raised at once).
    Notification<> onTouchClosed;

    // --- The gate: open while at least one TouchInput component is enabled on an active object.
    bool IsTouchEnabled() const { return _touchInputs > 0; }
    void RegisterTouchInput();
    void UnregisterTouchInput();

    // --- Hooks.
    // "Is this screen point over the UI?" (set by the UI); evaluated when a finger touches down.
    void SetPointerOverUIQuery(std::function<bool(glm::vec2)> query) { _overUi = std::move(query); }
    bool IsPointerOverUI(glm::vec2 pixels) const { return _overUi && _overUi(pixels); }
    // The ray cast of finger picking (default: the physics world's closest hit, triggers included);
    // an empty function restores the default.
    void SetPicker(PickFunction picker);
    // Casts with the installed picker; false when nothing is hit.
    bool Pick(const Ray& ray, float maxDistance, int layerMask, PickHit& hit) const;

    // --- Recording and replay (InputRecorder.h, InputReplayer.h; not for game code).
    // Events posted from outside a frame (the platform layer, tests, the automatic player) are
    // the run's input: `listener` hears each as it is posted. Events posted inside a frame come
    // from the game itself (a replay makes them again) and are not heard. Empty: none.
    void SetOutsideEventListener(std::function<void(const InputEvent&)> listener) {
        _outsideListener = std::move(listener);
    }
    // While blocked, events posted from outside a frame are dropped: a replay owns the input,
    // and feeds it through PostReplayed.
    void SetOutsideEventsBlocked(bool blocked) { _outsideBlocked = blocked; }
    void PostReplayed(const InputEvent& event);

    // Part of the state snapshot (engine/core/StateHash.h): fingers, mouse, keys and buttons.
    const char* StateName() const override { return "input"; }
    void HashState(StateHasher& hasher) const override;

    // --- Selections (kept by Selectable; not for game code).
    void AddSelection(Selectable* selectable);
    void RemoveSelection(Selectable* selectable);
    // Selectables currently selected, in selection order.
    std::vector<Selectable*> Selections() const;

private:
    enum class Apply { Done, Defer };
    Apply ApplyEvent(const InputEvent& event);
    Finger& FingerAt(int index);
    void ReleaseSelections(Finger* finger);

    engine::Engine& _engine;
    std::map<int, std::unique_ptr<Finger>> _fingers;  // by index, made on first touch
    std::vector<Finger*> _active;
    std::vector<InputEvent> _pending;
    std::set<int> _keysHeld, _keysDown, _keysUp;
    std::array<bool, 8> _buttonHeld{}, _buttonDown{}, _buttonUp{};  // buttons 1..7 (0 is finger 0)
    glm::vec2 _hover{0.0f};  // mouse position while finger 0 is not touching
    glm::vec2 _mouse{0.0f};
    glm::vec2 _mouseLast{0.0f};
    int _touchInputs = 0;
    std::function<bool(glm::vec2)> _overUi;
    PickFunction _picker;
    std::vector<Ref<Selectable>> _selections;
    std::set<std::string> _unknownAxes;
    std::function<void(const InputEvent&)> _outsideListener;
    bool _outsideBlocked = false;
    bool _replaying = false;  // inside PostReplayed
};

}  // namespace engine
