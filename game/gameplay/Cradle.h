#pragma once
// Cradle: a tray carrying one product box in the vehicle phase; it slides only along its own
// forward axis.
//
// A swipe (the selecting finger lifting) starts it sliding forward or backward, by the swipe's
// direction on screen against the cradle's on-screen forward direction (a tap slides it
// backward). A swipe mostly across the axis (more than crossSwipeRatio times as far across as
// along, and at least crossSwipePixels long) does not move it: the cradle gives a small
// sideways shake ("can't go that way", onCrossSwipe) and a failure haptic. It slides at
// RemoteParameters::cradleMoveSpeed units per second (or at its own slideSpeed when a level gives
// it one, > 0: a designer's tuning of one cradle), set directly on
// the transform every fixed step, until a plate strikes something foreign (Stumble: it springs
// back to where the level put it and its box jiggles) or the vehicle collects it (Empty).
//
// SelectedCradles (per run) holds every cradle selected at least once and not emptied or
// destroyed since; only those stumble.
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/events/BindableEvent.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {
class BoxCollider;
class Camera;
class Finger;
class GameObject;
class Selectable;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace TamberTemplate::SDK {
class RemoteParameters;
}

namespace Nestwork {

class CollectPoint;
class ProductBox;

class Cradle : public engine::Component {
public:
    float productBoxStumbleAmount = 0.05f;  // editor; units of the box's punch on a stumble
    float stumbleDuration = 0.5f;           // editor; seconds of the spring-back and of the punch
    int stumbleVibrato = 4;                 // editor; vibrations of the punch
    float stumbleElasticity = 0.5f;         // editor; 0 to 1
    float rotateDuration = 0.3f;            // seconds of the tilt when a worker takes the box
    float slideSpeed = 0.0f;  // editor; units per second of this cradle's slide; 0: the remote cradleMoveSpeed
    engine::Ease cradleStumbleEasing = engine::Ease::OutElastic;    // editor; ease of the spring-back
    engine::Ease jiggleProductEasing = engine::Ease::OutBounce;     // editor; ease of the punch
    engine::Ref<ProductBox> productBox;                             // the box standing on this cradle
    engine::Ref<CollectPoint> collectPoint;                         // the entrance its box is carried to
    std::vector<engine::Ref<engine::BoxCollider>> cradleColliders;  // editor; switched with the plate
    engine::Ref<engine::BoxCollider> plateCollider;                 // editor; the plate's collider
    engine::Ref<engine::GameObject> axisMark;  // editor; the two-way arrow over the box, hidden when emptied
    engine::BindableEvent<> onSlide;                                // editor; a swipe set the cradle sliding
    engine::BindableEvent<> onStumble;  // editor; it struck something and springs back
    engine::BindableEvent<> onCrossSwipe;  // editor; a swipe across the axis was refused
    float crossSwipeRatio = 1.5f;          // editor; across / along above which a swipe is refused
    float crossSwipePixels = 24.0f;        // editor; shorter swipes count as taps
    float crossShakeAmount = 0.12f;        // editor; world units of the refusing shake

    // Springs back to the level's place and jiggles the box. Only for a cradle in
    // SelectedCradles that is not already stumbling.
    void Stumble();
    // Hands the cradle to the workers: out of SelectedCradles, stopped, colliders off, box
    // colliders off, a carry command queued.
    void Empty();
    // Destroys the cradle's object (end of frame).
    void Destroy();

    engine::BoxCollider* PlateCollider() const;
    // +1: slides along forward; -1: against it; 0 before the first swipe.
    int MoveDirection() const { return _moveDirection; }
    // Full depth (local z size) of the plate collider, read at creation.
    float PlateHalfSize() const { return _plateHalfSize; }
    bool IsMoving() const { return _isMovingForward; }
    bool IsStumbling() const { return _isStumbling; }
    // True while the "can't go that way" shake of a cross swipe plays.
    bool IsShaking() const { return _isShaking; }
    // The world direction along its axis (forward preferred) in which a slide from where it is
    // reaches the vehicle's belt before anything solid, or zero when both ways are blocked.
    // Casts three rays along the plate (centre and both sides); for the tutorial's hand.
    glm::vec3 WayToBelt() const;
    // World position at creation: where a stumble returns to.
    glm::vec3 DefaultPosition() const { return _defaultPosition; }

    // The cradles of this run that were selected and not emptied or destroyed since, in order.
    static std::vector<engine::Ref<Cradle>>& SelectedCradles();
    static bool IsSelectedCradle(const Cradle* cradle);

    static void Describe(engine::TypeBuilder<Cradle>& t);

protected:
    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void OnSelect(engine::Finger* finger);
    void OnFingerUp(engine::Finger* finger);
    void SetCollidersEnabled(bool value);
    void ShakeAcross(glm::vec2 swipe, glm::vec2 screenRight);
    bool ClearWay(int direction) const;
    engine::Camera* MainCamera();

    engine::Ref<engine::Selectable> _selectable;
    engine::Ref<engine::Camera> _mainCam;
    bool _isMovingForward = false;
    bool _isStumbling = false;
    bool _isShaking = false;
    glm::vec3 _defaultPosition{0.0f};
    int _moveDirection = 0;
    float _plateHalfSize = 0.0f;
    engine::Tween _springBack;
    engine::Ref<TamberTemplate::SDK::RemoteParameters> _remote;
    bool _remoteLooked = false;
};

}  // namespace Nestwork
