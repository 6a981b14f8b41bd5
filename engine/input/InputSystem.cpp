/*
 * Turns posted events into per-frame finger, mouse and key states, and tells listeners and
 * selectables about touches. Post checks an event and queues it in _pending; Input ages the old
 * states, applies the queue through ApplyEvent and rebuilds _active; TouchDispatch then raises the
 * notifications from _active. An event that would undo a change made in the same frame goes back
 * into _pending for the next Input, so no press or release is lost between frames. Mouse button 0
 * has no state of its own: it is finger 0, both when events are applied and when they are queried.
 */
#include "engine/input/InputSystem.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/StateHash.h"
#include "engine/input/Selectable.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"

namespace engine {
namespace {

// Scale of the "Mouse X" / "Mouse Y" axes: axis units per pixel of mouse movement.
constexpr float MOUSE_AXIS_SENSITIVITY = 0.1f;

// The physics world's closest hit, triggers included (a selectable may be picked by its trigger).
PickFunction PhysicsPicker(engine::Engine& engine) {
    // The lambda keeps a reference to the engine, which must outlive it. The physics world is
    // looked up on each cast, not when the picker is made, and hit is left untouched on a miss.
    return [&engine](const Ray& ray, float maxDistance, int layerMask, PickHit& hit) {
        RaycastHit h;
        if (!engine.GetSystem<PhysicsWorld>().Raycast(ray.origin, ray.direction, maxDistance, layerMask, h))
            return false;
        hit = PickHit{h.gameObject(), h.point, h.distance};
        return true;
    };
}

}  // namespace

InputSystem::InputSystem(engine::Engine& engine) : _engine(engine), _picker(PhysicsPicker(engine)) {}

InputSystem::~InputSystem() = default;

// ---------------------------------------------------------------------------------------------
// Injection

void InputSystem::Post(const InputEvent& event) {
    // Both checks come before the listener and the queue, so a refused event is neither heard nor
    // applied.
    const bool pointer = event.kind == InputEventKind::PointerDown ||
                         event.kind == InputEventKind::PointerMove || event.kind == InputEventKind::PointerUp;
    if (pointer && event.finger < 0) {
        Log::Error(
            fmt::format("Input: finger index {} is negative; fingers are numbered from 0 (0 is the mouse)",
                        event.finger));
        return;
    }
    const bool button =
        event.kind == InputEventKind::MouseButtonDown || event.kind == InputEventKind::MouseButtonUp;
    // The arrays hold 8 buttons, so 0..7 pass. ApplyEvent indexes them without another check and
    // relies on this one.
    if (button && (event.button < 0 || event.button >= static_cast<int>(_buttonHeld.size()))) {
        Log::Error(fmt::format("Input: mouse button {} is out of range 0..{}", event.button,
                               _buttonHeld.size() - 1));
        return;
    }
    // Blocking is tested before the listener, so a dropped event is not heard either. Events
    // posted inside a frame, and replayed ones, skip both and go straight to the queue.
    if (!_engine.Time().inFrame && !_replaying) {
        if (_outsideBlocked) return;
        if (_outsideListener) _outsideListener(event);
    }
    _pending.push_back(event);
}

void InputSystem::PostReplayed(const InputEvent& event) {
    // The flag covers just this one call, letting Post past the block without telling the
    // listener.
    _replaying = true;
    Post(event);
    _replaying = false;
}

void InputSystem::HashState(StateHasher& hasher) const {
    // The order of the values is part of the hash. The map gives fingers by index, so two equal
    // runs add them alike. Lifted fingers stay in the map and still count with their last position
    // and age.
    for (const auto& [index, finger] : _fingers) {
        const Finger& f = *finger;
        hasher.AddInt(index);
        hasher.AddFloat(f._screen.x);
        hasher.AddFloat(f._screen.y);
        hasher.AddFloat(f._start.x);
        hasher.AddFloat(f._start.y);
        // Four flags in one number: a finger pressed this frame away from the UI gives 1 + 4 = 5,
        // and one being released that started over the UI gives 2 + 4 + 8 = 14.
        hasher.AddInt(f._down | f._up << 1 | f._active << 2 | f._startedOverGui << 3);
        hasher.AddFloat(f._age);
    }
    hasher.AddFloat(_mouse.x);
    hasher.AddFloat(_mouse.y);
    // The set is sorted, so the order in which the keys were pressed does not matter.
    for (const int key : _keysHeld) hasher.AddInt(key);
    for (size_t i = 0; i < _buttonHeld.size(); ++i) hasher.Add(_buttonHeld[i]);
    // Events still pending are not state yet: a window posts the events of a frame it never steps
    // (the key that quits it) after the last one.
}

void InputSystem::InjectPress(int finger, glm::vec2 pixels) {
    Post(InputEvent{InputEventKind::PointerDown, finger, pixels});
}

void InputSystem::InjectMove(int finger, glm::vec2 pixels) {
    Post(InputEvent{InputEventKind::PointerMove, finger, pixels});
}

void InputSystem::InjectRelease(int finger) {
    InputEvent e{InputEventKind::PointerUp, finger};
    // Tells ApplyEvent to keep the finger's last position instead of the event's default one.
    e.hasPosition = false;
    Post(e);
}

void InputSystem::InjectRelease(int finger, glm::vec2 pixels) {
    Post(InputEvent{InputEventKind::PointerUp, finger, pixels});
}

void InputSystem::InjectMouseButton(int button, bool down) {
    InputEvent e{down ? InputEventKind::MouseButtonDown : InputEventKind::MouseButtonUp};
    e.button = button;
    Post(e);
}

void InputSystem::InjectKey(KeyCode key, bool down) {
    InputEvent e{down ? InputEventKind::KeyDown : InputEventKind::KeyUp};
    e.key = key;
    Post(e);
}

// ---------------------------------------------------------------------------------------------
// Input phase

Finger& InputSystem::FingerAt(int index) {
    // The index operator adds an empty slot for a new index, filled just below. Each Finger lives
    // in its own allocation and is not erased on release, so pointers to it stay valid as the map
    // grows.
    auto& slot = _fingers[index];
    if (!slot) {
        slot = std::make_unique<Finger>();
        slot->_index = index;
    }
    return *slot;
}

Finger* InputSystem::GetFinger(int index) const {
    // Uses find so that a query does not create a finger. A finger that has been lifted is still
    // returned; check its state, not just the pointer.
    auto it = _fingers.find(index);
    return it == _fingers.end() ? nullptr : it->second.get();
}

void InputSystem::Input() {
    const float dt = _engine.Time().unscaledDeltaTime;
    // Fingers lifted last frame leave; the others begin a new frame.
    for (auto& [index, f] : _fingers) {
        // An inactive finger keeps its last values until it is pressed again.
        if (!f->_active) continue;
        // A released finger stays active for the whole frame of its release and is retired only
        // here, so that frame's queries and dispatch still see it.
        if (f->_up) {
            f->_active = f->_up = f->_down = false;
            continue;
        }
        f->_down = false;
        // Must happen before the events move _screen, so that _last holds where the finger ended
        // the previous frame.
        f->_last = f->_screen;
        f->_age += dt;
    }
    // The down and up marks last for one frame; _keysHeld and _buttonHeld carry over.
    _keysDown.clear();
    _keysUp.clear();
    _buttonDown.fill(false);
    _buttonUp.fill(false);
    // Saved before the events are applied, so MouseDelta covers exactly this frame's movement.
    _mouseLast = _mouse;

    // Events in order. An event that cannot take effect this frame waits for the next one, and
    // so does every later event of the same finger, key or button (their order is kept).
    std::vector<InputEvent> events;
    // Swapping leaves _pending empty, so deferred events can be pushed into it during the loop.
    // They stand ahead of whatever is posted before the next Input.
    events.swap(_pending);
    // Three sets, because the numbers overlap: finger 1, button 1 and a key with code 1 must not
    // hold each other up.
    std::set<int> blockedFingers, blockedKeys, blockedButtons;
    for (const InputEvent& e : events) {
        std::set<int>* blocked = nullptr;
        int id = 0;
        switch (e.kind) {
            case InputEventKind::PointerDown:
            case InputEventKind::PointerMove:
            case InputEventKind::PointerUp:
                blocked = &blockedFingers, id = e.finger;
                break;
            case InputEventKind::MouseButtonDown:
            case InputEventKind::MouseButtonUp:
                // Button 0 is finger 0.
                blocked = e.button == 0 ? &blockedFingers : &blockedButtons, id = e.button;
                break;
            case InputEventKind::KeyDown:
            case InputEventKind::KeyUp:
                blocked = &blockedKeys, id = static_cast<int>(e.key);
                break;
        }
        // Once an id is blocked, its later events are not even tried. Press, release, press of one
        // finger in a single batch takes three frames: the first press applies and the rest wait;
        // then the release applies and the second press waits; then that press applies.
        if (blocked->count(id) || ApplyEvent(e) == Apply::Defer) {
            blocked->insert(id);
            _pending.push_back(e);
        }
    }

    _active.clear();
    for (auto& [index, f] : _fingers)
        if (f->_active) _active.push_back(f.get());
    // While finger 0 touches, the mouse follows it. It is still active in its release frame, so
    // the mouse then rests where the finger lifted.
    if (Finger* f0 = GetFinger(0); f0 && f0->_active) _hover = f0->_screen;
    _mouse = _hover;
}

// Defer is returned before any state is changed, so the same event can be tried again next frame
// as if it were new.
InputSystem::Apply InputSystem::ApplyEvent(const InputEvent& e) {
    switch (e.kind) {
        case InputEventKind::PointerDown: {
            Finger& f = FingerAt(e.finger);
            if (f._up) return Apply::Defer;  // lifted this frame: the new touch starts next frame
            if (f._active) {
                Log::Warning(
                    fmt::format("Input: finger {} pressed while already down; release it first "
                                "(treated as a move)",
                                e.finger));
                // _start, _age and _startedOverGui keep the values of the first press.
                f._screen = e.position;
                return Apply::Done;
            }
            f._active = f._down = true;
            f._up = false;
            f._screen = f._start = f._last = e.position;
            f._age = 0.0f;
            // Asked once per touch, so a finger that later slides on or off the UI keeps this
            // answer.
            f._startedOverGui = IsPointerOverUI(e.position);
            return Apply::Done;
        }
        case InputEventKind::PointerMove: {
            // GetFinger, not FingerAt: a move does not create a finger, and a move of a lifted
            // finger other than 0 is dropped.
            Finger* f = GetFinger(e.finger);
            if (f && f->_active) {
                if (f->_up) return Apply::Defer;  // a move after the release belongs to the next frame
                f->_screen = e.position;
            } else if (e.finger == 0) {
                _hover = e.position;  // the mouse moves without its button
            }
            return Apply::Done;
        }
        case InputEventKind::PointerUp: {
            Finger* f = GetFinger(e.finger);
            // This comes before the test of _down; a second release in the same frame ends here
            // with a warning instead of waiting.
            if (!f || !f->_active || f->_up) {
                Log::Warning(fmt::format("Input: finger {} released while not down; ignored", e.finger));
                return Apply::Done;
            }
            if (f->_down) return Apply::Defer;  // pressed this frame: lifts next frame
            if (e.hasPosition) f->_screen = e.position;
            f->_up = true;
            return Apply::Done;
        }
        case InputEventKind::MouseButtonDown:
        case InputEventKind::MouseButtonUp: {
            const bool down = e.kind == InputEventKind::MouseButtonDown;
            if (e.button == 0) {
                // The press lands at _hover, which earlier moves in the same batch have already
                // updated.
                InputEvent pointer{down ? InputEventKind::PointerDown : InputEventKind::PointerUp, 0, _hover};
                // During a drag _hover is refreshed only at the end of Input. If the finger moves
                // from x 200 to 300 and lifts in one batch, _hover still says 200; without this
                // line the release would jump back there.
                pointer.hasPosition = false;
                // A Defer from here passes back to Input, which queues the original mouse event
                // again, not this pointer event.
                return ApplyEvent(pointer);
            }
            const size_t b = static_cast<size_t>(e.button);
            if (down) {
                // A repeated press, like a repeated release below, changes nothing and is not
                // logged.
                if (_buttonHeld[b]) return Apply::Done;
                // Released earlier this frame: applying the press now would set both marks in one
                // frame, so it waits. The release branch mirrors this.
                if (_buttonUp[b]) return Apply::Defer;
                _buttonHeld[b] = _buttonDown[b] = true;
            } else {
                if (!_buttonHeld[b]) return Apply::Done;
                if (_buttonDown[b]) return Apply::Defer;
                _buttonHeld[b] = false;
                _buttonUp[b] = true;
            }
            return Apply::Done;
        }
        case InputEventKind::KeyDown:
        case InputEventKind::KeyUp: {
            const int k = static_cast<int>(e.key);
            if (e.key == KeyCode::Mouse0 || e.key == KeyCode::Mouse1 || e.key == KeyCode::Mouse2) {
                InputEvent button{e.kind == InputEventKind::KeyDown ? InputEventKind::MouseButtonDown
                                                                    : InputEventKind::MouseButtonUp};
                // Relies on Mouse0 to Mouse2 being consecutive: Mouse1 gives button 1. The event
                // bypasses Post, but 0..2 is within the arrays.
                button.button = k - static_cast<int>(KeyCode::Mouse0);
                return ApplyEvent(button);
            }
            if (e.kind == InputEventKind::KeyDown) {
                if (_keysHeld.count(k)) return Apply::Done;  // key repeat
                if (_keysUp.count(k)) return Apply::Defer;
                _keysHeld.insert(k);
                _keysDown.insert(k);
            } else {
                // A release of a key not held is ignored, so _keysUp names only keys that were
                // really down.
                if (!_keysHeld.count(k)) return Apply::Done;
                if (_keysDown.count(k)) return Apply::Defer;
                _keysHeld.erase(k);
                _keysUp.insert(k);
            }
            return Apply::Done;
        }
    }
    return Apply::Done;
}

// ---------------------------------------------------------------------------------------------
// Touch dispatch

void InputSystem::TouchDispatch() {
    // Works on a copy, so the loop does not depend on _active staying unchanged while listeners
    // run.
    const std::vector<Finger*> fingers = _active;
    for (Finger* f : fingers) {
        const bool open = IsTouchEnabled();  // a listener may close the gate
        if (open && f->_down) onFingerDown.Raise(f);
        // The gate is read again before each notification, since the listener just called may have
        // closed it.
        if (IsTouchEnabled()) onFingerUpdate.Raise(f);
        if (f->_up) {
            if (IsTouchEnabled()) onFingerUp.Raise(f);
            // Outside the gate test, and after onFingerUp, so selections end only once that
            // notification's listeners have run.
            ReleaseSelections(f);
        }
    }
}

void InputSystem::ReleaseSelections(Finger* finger) {
    // Letting go may lead to RemoveSelection, which would upset a loop over _selections itself.
    // The references are resolved one by one because an earlier release may have destroyed a later
    // object.
    const std::vector<Ref<Selectable>> selections = _selections;
    for (const Ref<Selectable>& ref : selections)
        if (Selectable* s = ref.Get(); s && s->SelectingFinger() == finger) s->ReleaseFinger(finger);
}

void InputSystem::RegisterTouchInput() {
    // A count rather than a flag: with two components registered, the gate stays open until both
    // have gone.
    ++_touchInputs;
}

void InputSystem::UnregisterTouchInput() {
    // An unmatched call is ignored, which keeps the count from going below zero.
    if (_touchInputs == 0) return;
    if (--_touchInputs > 0) return;
    // The gate closed: touch gameplay stops, so what fingers selected is let go now.
    const std::vector<Ref<Selectable>> selections = _selections;
    // The count is already 0 here, so code run by Deselect sees the gate closed. Selections
    // without a finger are kept.
    for (const Ref<Selectable>& ref : selections)
        if (Selectable* s = ref.Get(); s && s->SelectingFinger()) s->Deselect();
    onTouchClosed.Raise();
}

// ---------------------------------------------------------------------------------------------
// Queries

Touch InputSystem::GetTouch(int index) const {
    // The index is a place in _active, not a finger number: with fingers 0 and 3 touching,
    // GetTouch(1) returns finger 3.
    if (index < 0 || index >= TouchCount()) {
        Log::Error(
            fmt::format("Input.GetTouch({}) is out of range: there are {} touches; check TouchCount() first",
                        index, TouchCount()));
        return Touch{};
    }
    const Finger* f = _active[static_cast<size_t>(index)];
    Touch t;
    t.fingerId = f->_index;
    t.position = f->_screen;
    t.deltaPosition = f->ScreenDelta();
    t.deltaTime = _engine.Time().unscaledDeltaTime;
    // Press and release outrank movement: a finger pressed and moved in the same frame reports
    // Began, and one that lifts at a new position reports Ended.
    if (f->_down)
        t.phase = TouchPhase::Began;
    else if (f->_up)
        t.phase = TouchPhase::Ended;
    else
        t.phase = t.deltaPosition != glm::vec2(0.0f) ? TouchPhase::Moved : TouchPhase::Stationary;
    return t;
}

bool InputSystem::GetMouseButton(int button) const {
    // Finger 0 does not exist until its first press, hence the null test.
    if (button == 0) {
        const Finger* f = GetFinger(0);
        return f && f->IsSet();
    }
    // A button outside the array simply reads as not held; unlike GetTouch, nothing is logged.
    return button > 0 && button < static_cast<int>(_buttonHeld.size()) &&
           _buttonHeld[static_cast<size_t>(button)];
}

bool InputSystem::GetMouseButtonDown(int button) const {
    if (button == 0) {
        const Finger* f = GetFinger(0);
        return f && f->_down;
    }
    return button > 0 && button < static_cast<int>(_buttonDown.size()) &&
           _buttonDown[static_cast<size_t>(button)];
}

bool InputSystem::GetMouseButtonUp(int button) const {
    if (button == 0) {
        const Finger* f = GetFinger(0);
        return f && f->_up;
    }
    return button > 0 && button < static_cast<int>(_buttonUp.size()) &&
           _buttonUp[static_cast<size_t>(button)];
}

namespace {
int MouseButtonOf(KeyCode key) {
    const int k = static_cast<int>(key);
    const int m0 = static_cast<int>(KeyCode::Mouse0);
    // Gives 0, 1 or 2 for the three mouse keys and -1 for any other key.
    return k >= m0 && k <= static_cast<int>(KeyCode::Mouse2) ? k - m0 : -1;
}
}  // namespace

bool InputSystem::GetKey(KeyCode key) const {
    // ApplyEvent turns mouse keys into buttons and never stores them in _keysHeld, so they have to
    // be looked up as buttons here.
    if (int b = MouseButtonOf(key); b >= 0) return GetMouseButton(b);
    return _keysHeld.count(static_cast<int>(key)) > 0;
}

bool InputSystem::GetKeyDown(KeyCode key) const {
    if (int b = MouseButtonOf(key); b >= 0) return GetMouseButtonDown(b);
    return _keysDown.count(static_cast<int>(key)) > 0;
}

bool InputSystem::GetKeyUp(KeyCode key) const {
    if (int b = MouseButtonOf(key); b >= 0) return GetMouseButtonUp(b);
    return _keysUp.count(static_cast<int>(key)) > 0;
}

float InputSystem::GetAxis(const std::string& name) {
    // A mouse that moved 30 pixels to the right this frame gives 30 x 0.1 = 3.0; the value is not
    // limited to -1..1.
    if (name == "Mouse X") return MouseDelta().x * MOUSE_AXIS_SENSITIVITY;
    if (name == "Mouse Y") return MouseDelta().y * MOUSE_AXIS_SENSITIVITY;
    // Each side counts once however many of its keys are held: right arrow and D give 1, while D
    // and A cancel to 0.
    if (name == "Horizontal")
        return static_cast<float>((GetKey(KeyCode::RightArrow) || GetKey(KeyCode::D)) -
                                  (GetKey(KeyCode::LeftArrow) || GetKey(KeyCode::A)));
    if (name == "Vertical")
        return static_cast<float>((GetKey(KeyCode::UpArrow) || GetKey(KeyCode::W)) -
                                  (GetKey(KeyCode::DownArrow) || GetKey(KeyCode::S)));
    // insert reports true only for a name not seen before, so a query repeated every frame logs
    // once.
    if (_unknownAxes.insert(name).second)
        Log::Error(
            fmt::format("Input axis \"{}\" is not set up; the axes are \"Mouse X\", \"Mouse Y\", "
                        "\"Horizontal\" and \"Vertical\"",
                        name));
    return 0.0f;
}

// ---------------------------------------------------------------------------------------------
// Hooks and selections

void InputSystem::SetPicker(PickFunction picker) {
    _picker = picker ? std::move(picker) : PhysicsPicker(_engine);
}

bool InputSystem::Pick(const Ray& ray, float maxDistance, int layerMask, PickHit& hit) const {
    return _picker && _picker(ray, maxDistance, layerMask, hit);
}

void InputSystem::AddSelection(Selectable* selectable) {
    // A selectable already listed keeps its place in the selection order.
    for (const Ref<Selectable>& r : _selections)
        if (r.Get() == selectable) return;
    _selections.push_back(Ref<Selectable>(selectable));
}

void InputSystem::RemoveSelection(Selectable* selectable) {
    // Also sweeps out references whose object no longer exists.
    std::erase_if(_selections, [&](const Ref<Selectable>& r) { return r.Get() == selectable || !r; });
}

std::vector<Selectable*> InputSystem::Selections() const {
    std::vector<Selectable*> out;
    for (const Ref<Selectable>& r : _selections)
        if (Selectable* s = r.Get()) out.push_back(s);
    return out;
}

}  // namespace engine
