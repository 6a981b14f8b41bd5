/*
 * Turns a swipe into a slide along the cradle's forward axis and handles the two ways the slide
 * ends. OnSelect puts the cradle in the shared list of selected cradles, OnFingerUp picks the
 * direction, and FixedUpdate moves it until Stumble springs it back to its start position or Empty
 * hands it to the WorkerManager. The flags for moving, stumbling and shaking keep these from
 * overlapping: a new swipe is ignored while one of them is set. Stumble acts only on a listed
 * cradle, and Empty takes it off the list first.
 */
#include "game/gameplay/Cradle.h"

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RefVector.h"
#include "engine/core/Transform.h"
#include "engine/input/Finger.h"
#include "engine/input/Selectable.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tween/Tweens.h"
#include "game/gameplay/CollectPoint.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ProductBox.h"
#include "game/gameplay/Vehicle.h"
#include "game/gameplay/WorkerManager.h"
#include "sdk/haptics/Haptics.h"
#include "template/data/LevelData.h"
#include "template/managers/LevelManager.h"
#include "template/sdk/RemoteParameters.h"
#include "template/ui/SwipeTutorial.h"
#include "template/ui/UIManager.h"

namespace Nestwork {
namespace {
// Kept in the engine's Storage rather than in a static variable, so the list belongs to the engine
// that is current.
struct SelectedCradleList {
    std::vector<engine::Ref<Cradle>> cradles;
};
// Units per second, used when slideSpeed is not positive and the scene has no RemoteParameters.
constexpr float DEFAULT_MOVE_SPEED = 2.5f;
}  // namespace

std::vector<engine::Ref<Cradle>>& Cradle::SelectedCradles() {
    return engine::Engine::Current().Storage<SelectedCradleList>().cradles;
}

bool Cradle::IsSelectedCradle(const Cradle* cradle) {
    return engine::Contains(SelectedCradles(), cradle);
}

void Cradle::Awake() {
    _selectable = GetComponent<engine::Selectable>();
    _mainCam = engine::Camera::Main();
    // The place Stumble returns to, taken once here; moving the cradle later from code does not
    // change it.
    _defaultPosition = transform()->Position();
    if (engine::Selectable* s = _selectable.Get()) {
        s->OnSelected.AddListener(this, &Cradle::OnSelect);
        s->OnSelectUp.AddListener(this, &Cradle::OnFingerUp);
    } else {
        engine::Log::Warning(
            engine::Format("Cradle '{}' has no Selectable: it cannot be swiped", gameObject()->Name()));
    }
    // Holds the collider's whole size.z, in spite of the name; ClearWay halves it to get from the
    // centre to the edge.
    if (engine::BoxCollider* plate = plateCollider.Get())
        _plateHalfSize = plate->size.z;
    else
        engine::Log::Warning(engine::Format("Cradle '{}' has no plateCollider", gameObject()->Name()));
}

void Cradle::OnDestroy() {
    if (engine::Selectable* s = _selectable.Get()) {
        s->OnSelected.RemoveListener(this, &Cradle::OnSelect);
        s->OnSelectUp.RemoveListener(this, &Cradle::OnFingerUp);
    }
    // CurrentOrNull because the cradle may be destroyed when no engine is current;
    // SelectedCradles() would ask for one.
    if (engine::Engine* e = engine::Engine::CurrentOrNull()) {
        engine::Erase(e->Storage<SelectedCradleList>().cradles, this);
    }
}

engine::Camera* Cradle::MainCamera() {
    if (!_mainCam) _mainCam = engine::Camera::Main();  // the level may have been made before its camera
    return _mainCam.Get();
}

// Adds the cradle at most once. It stays listed after a stumble, so it can be swiped and stumble
// again, and leaves the list in Empty or OnDestroy.
void Cradle::OnSelect(engine::Finger*) {
    if (_isStumbling || IsSelectedCradle(this)) return;
    SelectedCradles().emplace_back(this);
}

// Projects one unit of the forward axis to the screen and compares the swipe with it. If the axis
// shows as (40, 0) pixels, a swipe of (-30, 5) gives along = -1200, so the cradle slides backward.
// A tap without movement, or a missing finger or camera, leaves along at 0 and also slides it
// backward.
void Cradle::OnFingerUp(engine::Finger* finger) {
    if (_isMovingForward || _isStumbling || _isShaking) return;
    float along = 0.0f;
    engine::Camera* cam = MainCamera();
    if (cam && finger) {
        const glm::vec3 p = transform()->Position();
        const glm::vec3 f = transform()->Forward();
        const glm::vec3 s0 = cam->WorldToScreenPoint(p);
        const glm::vec3 s1 = cam->WorldToScreenPoint(p + f);
        const glm::vec2 d = finger->ScreenPosition() - finger->StartScreenPosition();
        along = (s1.x - s0.x) * d.x + (s1.y - s0.y) * d.y;
        const glm::vec2 axis(s1.x - s0.x, s1.y - s0.y);
        const float axisLength = glm::length(axis);
        // Skips the cross test when the axis is seen nearly end on, where dividing by its length
        // would fail, and for swipes shorter than crossSwipePixels.
        if (axisLength > 1e-4f && glm::length(d) >= crossSwipePixels) {
            const glm::vec2 unit = axis / axisLength;
            const float alongPixels = std::abs(glm::dot(d, unit));
            const float acrossPixels = std::abs(unit.x * d.y - unit.y * d.x);
            // With the axis at (40, 0) and a ratio of 1.5, a swipe of (10, 30) is 10 pixels along
            // and 30 across; 30 is more than 15, so the cradle shakes and does not slide.
            if (acrossPixels > crossSwipeRatio * alongPixels) {
                const glm::vec3 r1 = cam->WorldToScreenPoint(p + transform()->Right());
                ShakeAcross(d, glm::vec2(r1.x - s0.x, r1.y - s0.y));
                return;
            }
        }
    } else if (!cam) {
        engine::Log::Warning("Cradle: no main camera to read the swipe direction; sliding backward");
    }
    _isMovingForward = true;
    _moveDirection = along > 0.0f ? 1 : -1;
    if (GameManager* game = GameManager::Instance()) game->NoteSwipe();
    onSlide.Invoke();
}

void Cradle::ShakeAcross(glm::vec2 swipe, glm::vec2 screenRight) {
    // A short shake towards the swipe, springing back: the cradle is held on its rails.
    const float side = glm::dot(swipe, screenRight) >= 0.0f ? 1.0f : -1.0f;
    engine::Transform* parent = transform()->Parent();
    glm::vec3 punch = transform()->Right() * (side * crossShakeAmount);
    // The tween works in the parent's space, so the world direction is converted. The w of 0 keeps
    // the parent's position out of it, leaving only rotation and scale.
    if (parent) punch = glm::vec3(glm::inverse(parent->LocalToWorldMatrix()) * glm::vec4(punch, 0.0f));
    _isShaking = true;
    // The callback holds a Ref, not a bare this, since the cradle may be destroyed before the
    // tween ends.
    engine::Ref<Cradle> self = this;
    engine::Tweens::PunchLocalPosition(transform(), punch, 0.35f, 6, 0.6f).OnComplete([self] {
        if (self) self->_isShaking = false;
    });
    sdk::Haptics::Play(sdk::HapticPreset::Failure);
    onCrossSwipe.Invoke();
}

// True when three parallel rays, from the middle and near both sides of the plate, each hit a
// trigger that belongs to a Vehicle. Hitting anything else, or nothing within 60 units, means the
// way is not clear, and so does a missing plate.
bool Cradle::ClearWay(int direction) const {
    const engine::BoxCollider* plate = plateCollider.Get();
    if (!plate) return false;
    const glm::vec3 forward = transform()->Forward() * static_cast<float>(direction);
    const glm::vec3 right = transform()->Right();
    const glm::vec3 centre = plate->WorldCenter();  // at the height of the plates it would strike
    const float half = 0.5f * _plateHalfSize;
    for (float side : {0.0f, -0.45f, 0.45f}) {
        // From just past the plate's edge, so that the cradle's own colliders are behind.
        const glm::vec3 origin = centre + forward * (half + 0.05f) + right * (side * 2.0f * half);
        engine::RaycastHit hit;
        if (!engine::Physics::Raycast(origin, forward, 60.0f, engine::Physics::ALL_LAYERS, hit)) return false;
        if (!hit.collider || !hit.collider->isTrigger || !hit.collider->GetComponentInParent<Vehicle>())
            return false;
    }
    return true;
}

// Forward wins when both ways are clear. A zero vector means neither is, so test for it before
// using the result as a direction.
glm::vec3 Cradle::WayToBelt() const {
    if (ClearWay(1)) return transform()->Forward();
    if (ClearWay(-1)) return -transform()->Forward();
    return glm::vec3(0.0f);
}

void Cradle::FixedUpdate() {
    if (!_isMovingForward || _isStumbling) return;
    if (!_remoteLooked) {  // once: a scene without remote parameters is not searched every step
        _remote = TamberTemplate::SDK::RemoteParameters::Instance();
        _remoteLooked = true;
    }
    // A positive slideSpeed on the cradle wins, then the remote value, then the default. At 2.5
    // units per second and a fixed step of 0.02 seconds, the cradle moves 0.05 units per step.
    const float speed = slideSpeed > 0.0f ? slideSpeed : _remote ? _remote->cradleMoveSpeed : DEFAULT_MOVE_SPEED;
    engine::Transform* t = transform();
    t->SetPosition(t->Position() + t->Forward() * speed * Engine().Time().fixedDeltaTime *
                                       static_cast<float>(_moveDirection));
}

// Does nothing for a cradle that is not selected or is already springing back, so several contacts
// in one slide count as one stumble.
void Cradle::Stumble() {
    if (!IsSelectedCradle(this) || _isStumbling) return;
    // Stops FixedUpdate from pushing the cradle on while the tween pulls it back.
    _isMovingForward = false;
    _isStumbling = true;
    engine::Ref<Cradle> self = this;
    _springBack = engine::Tweens::Move(transform(), _defaultPosition, stumbleDuration)
                      .SetEase(cradleStumbleEasing)
                      .OnComplete([self] {
                          if (self) self->_isStumbling = false;
                      });
    // The box is knocked against the slide: sliding forward with an amount of 0.2 punches it by
    // -0.2 along its local z. _moveDirection still holds the direction of the slide that was
    // stopped.
    if (ProductBox* box = productBox.Get())
        engine::Tweens::PunchLocalPosition(box->transform(),
                                           glm::vec3(0.0f, 0.0f, -_moveDirection * productBoxStumbleAmount),
                                           stumbleDuration, stumbleVibrato, stumbleElasticity)
            .SetEase(jiggleProductEasing);
    sdk::Haptics::Play(sdk::HapticPreset::RigidImpact);
    if (GameManager* game = GameManager::Instance()) game->NoteStumble();
    onStumble.Invoke();
}

void Cradle::SetCollidersEnabled(bool value) {
    if (plateCollider) plateCollider->SetEnabled(value);
    for (auto& c : cradleColliders)
        if (c) c->SetEnabled(value);
}

// Collects the cradle but does not destroy it: the object stays until the carry command has taken
// the box off and calls Destroy.
void Cradle::Empty() {
    // Once off the list, the cradle can no longer stumble.
    engine::Erase(SelectedCradles(), this);
    _isMovingForward = false;
    // A cradle collected while springing back stays where it was collected: the worker takes the
    // box from it there.
    if (_isStumbling) {
        // The flag is cleared here by hand, as the tween that would have cleared it is stopped.
        _springBack.Kill();
        _isStumbling = false;
    }
    SetCollidersEnabled(false);
    if (engine::GameObject* mark = axisMark.Get()) mark->SetActive(false);
    if (ProductBox* box = productBox.Get()) box->DisableColliders();
    sdk::Haptics::Play(sdk::HapticPreset::Success);
    if (auto* workers = WorkerManager::Instance())
        workers->AddCollectProductCommand(this);
    else
        engine::Log::Error("Cradle.Empty: there is no WorkerManager to carry the box");

    auto* levels = TamberTemplate::Managers::LevelManager::Instance();
    // Without a LevelManager or level data the tutorial is skipped; otherwise each collected
    // cradle in a tutorial level moves the hint on.
    TamberTemplate::Data::LevelData* data = levels ? levels->ActiveLevelData() : nullptr;
    if (data && data->hasTutorial)
        if (auto* ui = TamberTemplate::UI::UIManager::Instance(); ui && ui->swipeTutorial)
            ui->swipeTutorial->NextFinger();
}

engine::BoxCollider* Cradle::PlateCollider() const {
    return plateCollider.Get();
}

// Removes the whole object, not just this component; OnDestroy then detaches the listeners and
// cleans the list.
void Cradle::Destroy() {
    engine::Destroy(gameObject());
}

// Registers the settings, events and three methods by name. Running state such as _moveDirection
// or _isStumbling is left out, so it starts from its defaults.
void Cradle::Describe(engine::TypeBuilder<Cradle>& t) {
    t.Field("productBoxStumbleAmount", &Cradle::productBoxStumbleAmount, engine::FieldFlags::Private);
    t.Field("stumbleDuration", &Cradle::stumbleDuration, engine::FieldFlags::Private);
    t.Field("stumbleVibrato", &Cradle::stumbleVibrato, engine::FieldFlags::Private);
    t.Field("stumbleElasticity", &Cradle::stumbleElasticity, engine::FieldFlags::Private);
    t.Field("rotateDuration", &Cradle::rotateDuration);
    t.Field("slideSpeed", &Cradle::slideSpeed);
    t.Field("cradleStumbleEasing", &Cradle::cradleStumbleEasing, engine::FieldFlags::Private);
    t.Field("jiggleProductEasing", &Cradle::jiggleProductEasing, engine::FieldFlags::Private);
    t.Field("productBox", &Cradle::productBox);
    t.Field("collectPoint", &Cradle::collectPoint);
    t.Field("cradleColliders", &Cradle::cradleColliders, engine::FieldFlags::Private);
    t.Field("plateCollider", &Cradle::plateCollider, engine::FieldFlags::Private);
    t.Field("axisMark", &Cradle::axisMark);
    t.Field("onSlide", &Cradle::onSlide);
    t.Field("onStumble", &Cradle::onStumble);
    t.Field("onCrossSwipe", &Cradle::onCrossSwipe);
    t.Field("crossSwipeRatio", &Cradle::crossSwipeRatio);
    t.Field("crossSwipePixels", &Cradle::crossSwipePixels);
    t.Field("crossShakeAmount", &Cradle::crossShakeAmount);
    t.Method("Stumble", &Cradle::Stumble);
    t.Method("Empty", &Cradle::Empty);
    t.Method("Destroy", &Cradle::Destroy);
}

NESTWORK_REGISTER(r.Component<Cradle>());

}  // namespace Nestwork
