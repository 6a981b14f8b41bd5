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
constexpr float kMouseAxisSensitivity = 0.1f;

// The physics world's closest hit, triggers included (a selectable may be picked by its trigger).
PickFunction PhysicsPicker(engine::Engine& engine) {
    return [&engine](const Ray& ray, float maxDistance, int layerMask, PickHit& hit) {
        RaycastHit h;
        if (!engine.GetSystem<PhysicsWorld>().Raycast(ray.origin, ray.direction, maxDistance, layerMask, h))
            return false;
        hit = PickHit{h.gameObject(), h.point, h.distance};
        return true;
    };
}

}  // namespace

InputSystem::InputSystem(engine::Engine& engine) : engine_(engine), picker_(PhysicsPicker(engine)) {}

InputSystem::~InputSystem() = default;

// ---------------------------------------------------------------------------------------------
// Injection

void InputSystem::Post(const InputEvent& event) {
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
    if (button && (event.button < 0 || event.button >= static_cast<int>(buttonHeld_.size()))) {
        Log::Error(fmt::format("Input: mouse button {} is out of range 0..{}", event.button,
                               buttonHeld_.size() - 1));
        return;
    }
    if (!engine_.Time().inFrame && !replaying_) {
        if (outsideBlocked_) return;
        if (outsideListener_) outsideListener_(event);
    }
    pending_.push_back(event);
}

void InputSystem::PostReplayed(const InputEvent& event) {
    replaying_ = true;
    Post(event);
    replaying_ = false;
}

void InputSystem::HashState(StateHasher& hasher) const {
    for (const auto& [index, finger] : fingers_) {
        const Finger& f = *finger;
        hasher.AddInt(index);
        hasher.AddFloat(f.screen_.x);
        hasher.AddFloat(f.screen_.y);
        hasher.AddFloat(f.start_.x);
        hasher.AddFloat(f.start_.y);
        hasher.AddInt(f.down_ | f.up_ << 1 | f.active_ << 2 | f.startedOverGui_ << 3);
        hasher.AddFloat(f.age_);
    }
    hasher.AddFloat(mouse_.x);
    hasher.AddFloat(mouse_.y);
    for (const int key : keysHeld_) hasher.AddInt(key);
    for (size_t i = 0; i < buttonHeld_.size(); ++i) hasher.Add(buttonHeld_[i]);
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
    auto& slot = fingers_[index];
    if (!slot) {
        slot = std::make_unique<Finger>();
        slot->index_ = index;
    }
    return *slot;
}

Finger* InputSystem::GetFinger(int index) const {
    auto it = fingers_.find(index);
    return it == fingers_.end() ? nullptr : it->second.get();
}

void InputSystem::Input() {
    const float dt = engine_.Time().unscaledDeltaTime;
    // Fingers lifted last frame leave; the others begin a new frame.
    for (auto& [index, f] : fingers_) {
        if (!f->active_) continue;
        if (f->up_) {
            f->active_ = f->up_ = f->down_ = false;
            continue;
        }
        f->down_ = false;
        f->last_ = f->screen_;
        f->age_ += dt;
    }
    keysDown_.clear();
    keysUp_.clear();
    buttonDown_.fill(false);
    buttonUp_.fill(false);
    mouseLast_ = mouse_;

    // Events in order. An event that cannot take effect this frame waits for the next one, and
    // so does every later event of the same finger, key or button (their order is kept).
    std::vector<InputEvent> events;
    events.swap(pending_);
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
        if (blocked->count(id) || ApplyEvent(e) == Apply::Defer) {
            blocked->insert(id);
            pending_.push_back(e);
        }
    }

    active_.clear();
    for (auto& [index, f] : fingers_)
        if (f->active_) active_.push_back(f.get());
    if (Finger* f0 = GetFinger(0); f0 && f0->active_) hover_ = f0->screen_;
    mouse_ = hover_;
}

InputSystem::Apply InputSystem::ApplyEvent(const InputEvent& e) {
    switch (e.kind) {
        case InputEventKind::PointerDown: {
            Finger& f = FingerAt(e.finger);
            if (f.up_) return Apply::Defer;  // lifted this frame: the new touch starts next frame
            if (f.active_) {
                Log::Warning(
                    fmt::format("Input: finger {} pressed while already down; release it first "
                                "(treated as a move)",
                                e.finger));
                f.screen_ = e.position;
                return Apply::Done;
            }
            f.active_ = f.down_ = true;
            f.up_ = false;
            f.screen_ = f.start_ = f.last_ = e.position;
            f.age_ = 0.0f;
            f.startedOverGui_ = IsPointerOverUI(e.position);
            return Apply::Done;
        }
        case InputEventKind::PointerMove: {
            Finger* f = GetFinger(e.finger);
            if (f && f->active_) {
                if (f->up_) return Apply::Defer;  // a move after the release belongs to the next frame
                f->screen_ = e.position;
            } else if (e.finger == 0) {
                hover_ = e.position;  // the mouse moves without its button
            }
            return Apply::Done;
        }
        case InputEventKind::PointerUp: {
            Finger* f = GetFinger(e.finger);
            if (!f || !f->active_ || f->up_) {
                Log::Warning(fmt::format("Input: finger {} released while not down; ignored", e.finger));
                return Apply::Done;
            }
            if (f->down_) return Apply::Defer;  // pressed this frame: lifts next frame
            if (e.hasPosition) f->screen_ = e.position;
            f->up_ = true;
            return Apply::Done;
        }
        case InputEventKind::MouseButtonDown:
        case InputEventKind::MouseButtonUp: {
            const bool down = e.kind == InputEventKind::MouseButtonDown;
            if (e.button == 0) {
                InputEvent pointer{down ? InputEventKind::PointerDown : InputEventKind::PointerUp, 0, hover_};
                pointer.hasPosition = false;
                return ApplyEvent(pointer);
            }
            const size_t b = static_cast<size_t>(e.button);
            if (down) {
                if (buttonHeld_[b]) return Apply::Done;
                if (buttonUp_[b]) return Apply::Defer;
                buttonHeld_[b] = buttonDown_[b] = true;
            } else {
                if (!buttonHeld_[b]) return Apply::Done;
                if (buttonDown_[b]) return Apply::Defer;
                buttonHeld_[b] = false;
                buttonUp_[b] = true;
            }
            return Apply::Done;
        }
        case InputEventKind::KeyDown:
        case InputEventKind::KeyUp: {
            const int k = static_cast<int>(e.key);
            if (e.key == KeyCode::Mouse0 || e.key == KeyCode::Mouse1 || e.key == KeyCode::Mouse2) {
                InputEvent button{e.kind == InputEventKind::KeyDown ? InputEventKind::MouseButtonDown
                                                                    : InputEventKind::MouseButtonUp};
                button.button = k - static_cast<int>(KeyCode::Mouse0);
                return ApplyEvent(button);
            }
            if (e.kind == InputEventKind::KeyDown) {
                if (keysHeld_.count(k)) return Apply::Done;  // key repeat
                if (keysUp_.count(k)) return Apply::Defer;
                keysHeld_.insert(k);
                keysDown_.insert(k);
            } else {
                if (!keysHeld_.count(k)) return Apply::Done;
                if (keysDown_.count(k)) return Apply::Defer;
                keysHeld_.erase(k);
                keysUp_.insert(k);
            }
            return Apply::Done;
        }
    }
    return Apply::Done;
}

// ---------------------------------------------------------------------------------------------
// Touch dispatch

void InputSystem::TouchDispatch() {
    const std::vector<Finger*> fingers = active_;
    for (Finger* f : fingers) {
        const bool open = IsTouchEnabled();  // a listener may close the gate
        if (open && f->down_) onFingerDown.Raise(f);
        if (IsTouchEnabled()) onFingerUpdate.Raise(f);
        if (f->up_) {
            if (IsTouchEnabled()) onFingerUp.Raise(f);
            ReleaseSelections(f);
        }
    }
}

void InputSystem::ReleaseSelections(Finger* finger) {
    const std::vector<Ref<Selectable>> selections = selections_;
    for (const Ref<Selectable>& ref : selections)
        if (Selectable* s = ref.Get(); s && s->SelectingFinger() == finger) s->ReleaseFinger(finger);
}

void InputSystem::RegisterTouchInput() {
    ++touchInputs_;
}

void InputSystem::UnregisterTouchInput() {
    if (touchInputs_ == 0) return;
    if (--touchInputs_ > 0) return;
    // The gate closed: touch gameplay stops, so what fingers selected is let go now.
    const std::vector<Ref<Selectable>> selections = selections_;
    for (const Ref<Selectable>& ref : selections)
        if (Selectable* s = ref.Get(); s && s->SelectingFinger()) s->Deselect();
    onTouchClosed.Raise();
}

// ---------------------------------------------------------------------------------------------
// Queries

Touch InputSystem::GetTouch(int index) const {
    if (index < 0 || index >= TouchCount()) {
        Log::Error(
            fmt::format("Input.GetTouch({}) is out of range: there are {} touches; check TouchCount() first",
                        index, TouchCount()));
        return Touch{};
    }
    const Finger* f = active_[static_cast<size_t>(index)];
    Touch t;
    t.fingerId = f->index_;
    t.position = f->screen_;
    t.deltaPosition = f->ScreenDelta();
    t.deltaTime = engine_.Time().unscaledDeltaTime;
    if (f->down_)
        t.phase = TouchPhase::Began;
    else if (f->up_)
        t.phase = TouchPhase::Ended;
    else
        t.phase = t.deltaPosition != glm::vec2(0.0f) ? TouchPhase::Moved : TouchPhase::Stationary;
    return t;
}

bool InputSystem::GetMouseButton(int button) const {
    if (button == 0) {
        const Finger* f = GetFinger(0);
        return f && f->IsSet();
    }
    return button > 0 && button < static_cast<int>(buttonHeld_.size()) &&
           buttonHeld_[static_cast<size_t>(button)];
}

bool InputSystem::GetMouseButtonDown(int button) const {
    if (button == 0) {
        const Finger* f = GetFinger(0);
        return f && f->down_;
    }
    return button > 0 && button < static_cast<int>(buttonDown_.size()) &&
           buttonDown_[static_cast<size_t>(button)];
}

bool InputSystem::GetMouseButtonUp(int button) const {
    if (button == 0) {
        const Finger* f = GetFinger(0);
        return f && f->up_;
    }
    return button > 0 && button < static_cast<int>(buttonUp_.size()) &&
           buttonUp_[static_cast<size_t>(button)];
}

namespace {
int MouseButtonOf(KeyCode key) {
    const int k = static_cast<int>(key);
    const int m0 = static_cast<int>(KeyCode::Mouse0);
    return k >= m0 && k <= static_cast<int>(KeyCode::Mouse2) ? k - m0 : -1;
}
}  // namespace

bool InputSystem::GetKey(KeyCode key) const {
    if (int b = MouseButtonOf(key); b >= 0) return GetMouseButton(b);
    return keysHeld_.count(static_cast<int>(key)) > 0;
}

bool InputSystem::GetKeyDown(KeyCode key) const {
    if (int b = MouseButtonOf(key); b >= 0) return GetMouseButtonDown(b);
    return keysDown_.count(static_cast<int>(key)) > 0;
}

bool InputSystem::GetKeyUp(KeyCode key) const {
    if (int b = MouseButtonOf(key); b >= 0) return GetMouseButtonUp(b);
    return keysUp_.count(static_cast<int>(key)) > 0;
}

float InputSystem::GetAxis(const std::string& name) {
    if (name == "Mouse X") return MouseDelta().x * kMouseAxisSensitivity;
    if (name == "Mouse Y") return MouseDelta().y * kMouseAxisSensitivity;
    if (name == "Horizontal")
        return static_cast<float>((GetKey(KeyCode::RightArrow) || GetKey(KeyCode::D)) -
                                  (GetKey(KeyCode::LeftArrow) || GetKey(KeyCode::A)));
    if (name == "Vertical")
        return static_cast<float>((GetKey(KeyCode::UpArrow) || GetKey(KeyCode::W)) -
                                  (GetKey(KeyCode::DownArrow) || GetKey(KeyCode::S)));
    if (unknownAxes_.insert(name).second)
        Log::Error(
            fmt::format("Input axis \"{}\" is not set up; the axes are \"Mouse X\", \"Mouse Y\", "
                        "\"Horizontal\" and \"Vertical\"",
                        name));
    return 0.0f;
}

// ---------------------------------------------------------------------------------------------
// Hooks and selections

void InputSystem::SetPicker(PickFunction picker) {
    picker_ = picker ? std::move(picker) : PhysicsPicker(engine_);
}

bool InputSystem::Pick(const Ray& ray, float maxDistance, int layerMask, PickHit& hit) const {
    return picker_ && picker_(ray, maxDistance, layerMask, hit);
}

void InputSystem::AddSelection(Selectable* selectable) {
    for (const Ref<Selectable>& r : selections_)
        if (r.Get() == selectable) return;
    selections_.push_back(Ref<Selectable>(selectable));
}

void InputSystem::RemoveSelection(Selectable* selectable) {
    std::erase_if(selections_, [&](const Ref<Selectable>& r) { return r.Get() == selectable || !r; });
}

std::vector<Selectable*> InputSystem::Selections() const {
    std::vector<Selectable*> out;
    for (const Ref<Selectable>& r : selections_)
        if (Selectable* s = r.Get()) out.push_back(s);
    return out;
}

}  // namespace engine
