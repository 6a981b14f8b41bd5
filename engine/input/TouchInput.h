#pragma once
// TouchInput: the central touch-input component of a scene, and the static touch-input API.
//
// The finger notifications (OnFingerDown, OnFingerUpdate, OnFingerUp) and finger picking are
// raised only while at least one TouchInput is enabled on an active object: switching it off
// gates touch gameplay (and lets go of what fingers selected). The legacy Input API is not gated.
// Listeners get the Finger, which stays valid for the whole run. Frame timing and order: see
// InputSystem.
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/events/Notification.h"
#include "engine/input/Finger.h"

namespace engine {

template <class T>
class TypeBuilder;

class TouchInput : public Component {
public:
    // Notifications of the current engine (Engine::Current()).
    static Notification<Finger*>& OnFingerDown();  // a finger touched down this frame
    static Notification<Finger*>&
    OnFingerUpdate();  // every active finger, every frame (press and release frames too)
    static Notification<Finger*>& OnFingerUp();  // a finger lifted this frame
    // The gate closed (the last TouchInput was switched off): a component that holds a finger
    // lets it go here, as at its finger-up, which will not come through the closed gate.
    static Notification<>& OnTouchClosed();
    // Active fingers in index order (valid until the next frame's Input phase).
    static std::vector<Finger*> GetFingers();
    // True while some TouchInput is enabled on an active object.
    static bool IsGateOpen();

    static void Describe(TypeBuilder<TouchInput>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
