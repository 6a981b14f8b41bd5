/*
 * Runs a product through its cycle of resting, being carried and being put down. SetGrounded is
 * the switch between resting and lifted: it resizes the trigger, plays the rise and shows or hides
 * the projection and the target rooms' plinths. While the product is lifted, the trigger callbacks
 * gather obstacles and Update asks HouseFloor about the floor below. OnDeselected reads both, then
 * either grounds the product at once or slides it back and grounds it at the end. Each way ends in
 * CheckHouse, which has the GameManager look at the house again.
 */
#include "game/gameplay/Product.h"

#include "engine/assets/Material.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RefVector.h"
#include "engine/core/Transform.h"
#include "engine/input/DragTranslateAlongPlane.h"
#include "engine/input/Selectable.h"
#include "engine/physics/BoxCollider.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/Tweens.h"
#include "game/gameplay/DragObstacle.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/House.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/ProductBox.h"
#include "game/gameplay/Room.h"
#include "sdk/haptics/Haptics.h"
#include "template/managers/LevelManager.h"

namespace Nestwork {

namespace {
// Only counts up, so one product made and another destroyed reads as two more; a count of living
// products would read the same as before and hide the change.
unsigned g_productGeneration = 0;
}  // namespace

Product::Product() { ++g_productGeneration; }

Product::~Product() { ++g_productGeneration; }

unsigned Product::Generation() { return g_productGeneration; }

void Product::Awake() {
    _touchSelectable = GetComponent<engine::Selectable>();
    engine::GameObject* triggerRoot = outline ? outline->gameObject() : gameObject();
    _productBoxCollider = triggerRoot->GetComponentInChildren<engine::BoxCollider>(true);
    if (engine::BoxCollider* trigger = _productBoxCollider.Get()) {
        trigger->isTrigger = true;
        // The size as authored. SetGrounded works from this copy and not from the trigger's
        // current size, so repeated lifts do not multiply the height again and again.
        _defaultColliderSize = trigger->size;
    } else {
        engine::Log::Error(
            engine::Format("Product '{}' has no BoxCollider below its outline: it cannot judge rooms",
                           gameObject()->Name()));
    }
    _lastPosition = transform()->Position();

    if (engine::MeshRenderer* plane = projectionPlane.Get()) {
        engine::Transform* t = plane->transform();
        // The projection takes its width and depth from the trigger at a tenth: a trigger 2 wide
        // gives a scale of 0.2, which spans 2 units on a plane mesh 10 units wide. With no trigger
        // the size is still its initial 1, giving 0.1.
        t->SetLocalScale(
            {_defaultColliderSize.x * 0.1f, t->LocalScale().y * 0.1f, _defaultColliderSize.z * 0.1f});
        plane->SetEnabled(false);
    }
    if (outline) outline->SetOutlineColor(defaultColor);
    // Comes after the trigger's size has been stored, because grounding writes that stored size
    // back to the trigger.
    SetGrounded(true);

    // The finger carries the product over the floor of its house.
    if (auto* drag = GetComponent<engine::DragTranslateAlongPlane>())
        if (House* house = GetComponentInParent<House>()) {
            drag->planePoint = house->transform()->Position();
            drag->planeNormal = house->transform()->Up();
        }

    if (engine::Selectable* s = _touchSelectable.Get()) {
        s->OnSelected.AddListener(this, &Product::OnSelected);
        s->OnDeselected.AddListener(this, &Product::OnDeselected);
    } else {
        engine::Log::Warning(
            engine::Format("Product '{}' has no Selectable: it cannot be picked up", gameObject()->Name()));
    }
}

void Product::Update() {
    const engine::Selectable* s = _touchSelectable.Get();
    // Asked only while the product is held and lifted; otherwise the flag reads false, also during
    // a slide back.
    _blockedOnFloor = s && s->IsSelected() && !_isGrounded && HouseFloor::IsBlocked(*this);
}

void Product::OnDestroy() {
    if (engine::Selectable* s = _touchSelectable.Get()) {
        s->OnSelected.RemoveListener(this, &Product::OnSelected);
        s->OnDeselected.RemoveListener(this, &Product::OnDeselected);
    }
}

engine::BoxCollider* Product::Trigger() const {
    return _productBoxCollider.Get();
}

float Product::RiseDuration() const {
    // Without a rise animation this is 0, so the pick-up offset and the slide back, which are
    // timed from it, get no duration either.
    return riseAnimation ? riseAnimation->duration : 0.0f;
}

void Product::SetGrounded(bool value) {
    if (engine::BoxCollider* trigger = _productBoxCollider.Get()) {
        // Only the height changes: a trigger 0.5 high with a dropCheckHeight of 10 becomes 5 while
        // lifted.
        trigger->size = value ? _defaultColliderSize
                              : glm::vec3(_defaultColliderSize.x, _defaultColliderSize.y * dropCheckHeight,
                                          _defaultColliderSize.z);
    }
    if (engine::TweenAnimation* rise = riseAnimation.Get()) {
        if (value)
            rise->PlayBackwards();
        else
            rise->PlayForward();
    }
    if (value) {
        // Obstacles matter only to a lifted product, so each carry starts from an empty list.
        // Callers that need the drop verdict must read it before grounding, since this wipes both
        // halves of it.
        collidingObstacles.clear();
        _blockedOnFloor = false;
    }
    if (projectionPlane) projectionPlane->SetEnabled(!value);
    for (auto& room : _targetRooms)
        if (room) room->SetPlinthsActive(!value);
    _isGrounded = value;
}

void Product::SetTargetRooms(const std::vector<engine::Ref<Room>>& targetRooms) {
    if (_isLegendary) return;
    _targetRooms = targetRooms;
}

void Product::SetLegendary(bool value) {
    if (commonSpawnParticles) commonSpawnParticles->gameObject()->SetActive(!value);
    if (legendarySpawnParticles) legendarySpawnParticles->gameObject()->SetActive(value);
    _isLegendary = value;
    // Turning legendary off leaves the target rooms as they are; a new list then has to come
    // through SetTargetRooms.
    if (!value) return;
    std::vector<Room*> rooms;
    auto* levels = TamberTemplate::Managers::LevelManager::Instance();
    if (LevelController* level = levels ? levels->ActiveLevelController<LevelController>() : nullptr)
        rooms = level->GetComponentsInChildren<Room>();
    else  // no loaded level (a level placed by hand): every active room of the scene
        rooms = Engine().FindObjectsOfType<Room>();
    _targetRooms.clear();
    for (Room* room : rooms) _targetRooms.emplace_back(room);
}

void Product::PlaySpawnParticles() {
    engine::ParticleSystem* particles =
        _isLegendary ? legendarySpawnParticles.Get() : commonSpawnParticles.Get();
    if (particles) particles->Play();
}

void Product::SetOutlineState(OutlineState state) {
    if (!outline) return;
    switch (state) {
        case OutlineState::Default:
            outline->SetOutlineColor(defaultColor);
            break;
        case OutlineState::Correct:
            outline->SetOutlineColor(correctColor);
            break;
        case OutlineState::Incorrect:
            outline->SetOutlineColor(incorrectColor);
            break;
    }
}

void Product::OnSelected(engine::Finger*) {
    const bool wasSlidingBack = _isSlidingBack;
    if (wasSlidingBack) {
        // The slide has to end before the loop below, which would otherwise complete it and carry
        // the product all the way to _lastPosition.
        _slideBack.Kill();
        _isSlidingBack = false;
    }
    // Still landing from its box: finish the landing first, so the finger is not fought by the
    // jump and the place it slides back to is on the floor (the landing's tweens chain, hence
    // the few rounds).
    for (int round = 0; round < 4 && engine::Tweens::IsTweening(transform()); ++round)
        engine::Tweens::Kill(transform(), /*complete=*/true);
    SetGrounded(false);
    // Caught in mid-slide, the product may be over the very obstacle it was refused for, so the
    // old place stands: lifted at x = 0, refused at 4 and caught at 2, it still returns to 0.
    if (!wasSlidingBack) _lastPosition = transform()->Position();
    SetOutlineState(OutlineState::Default);
    const float half = RiseDuration() * 0.5f;
    // The offset waits for the first half of the rise and runs through the second: with a rise of
    // 0.4 seconds it starts at 0.2 and ends with the rise at 0.4.
    engine::Tweens::BlendableLocalMoveBy(transform(), dragOffset, half).SetDelay(half);
    sdk::Haptics::Play(sdk::HapticPreset::Selection);
}

void Product::OnDeselected() {
    // A quick release can come before the pick-up offset has run; left alive, that tween would go
    // on moving the product after it was put down.
    engine::Tweens::Kill(transform());
    // Asked afresh, since the answer from Update may be older than the last move of the finger.
    _blockedOnFloor = HouseFloor::IsBlocked(*this);
    if (IsCollidingOtherProduct()) {
        // The product stays lifted during the slide, so its trigger remains tall and contacts go
        // on being recorded; the callback in SlideBack grounds it.
        SlideBack();
        onDropInvalid.Invoke();
    } else {
        SetGrounded(true);
        CheckHouse();
        sdk::Haptics::Play(sdk::HapticPreset::Success);
        onDropValid.Invoke();
    }
    SetOutlineState(_isInCorrectRoom ? OutlineState::Correct : OutlineState::Incorrect);
}

void Product::SlideBack() {
    _isSlidingBack = true;
    sdk::Haptics::Play(sdk::HapticPreset::Failure);
    // The tween may outlive the product, so the callback holds a Ref and does nothing once the
    // product is gone.
    engine::Ref<Product> self = this;
    _slideBack = engine::Tweens::Move(transform(), _lastPosition, RiseDuration() * 0.5f).OnComplete([self] {
        if (!self) return;
        self->_isSlidingBack = false;
        // Grounded first, then checked, as in OnDeselected: the house is looked at with this
        // product already resting.
        self->SetGrounded(true);
        self->CheckHouse();
    });
}

void Product::CheckHouse() {
    if (GameManager* manager = GameManager::Instance()) manager->CheckHouseCompleted();
}

bool Product::HasObstacle(const engine::GameObject* obstacle) const {
    return engine::Contains(collidingObstacles, obstacle);
}

void Product::OnTriggerEnter(engine::Collider& other) {
    // Room contacts are kept even while grounded, ahead of the return below, because OnTriggerExit
    // needs the full list to tell when the last room has been left.
    if (Room* room = other.gameObject()->GetComponent<Room>()) _roomContacts.emplace_back(room);
    if (_isGrounded) return;
    engine::GameObject* obstacle = ObstacleOf(other);
    if (obstacle && !HasObstacle(obstacle)) collidingObstacles.emplace_back(obstacle);
}

// Walks up from the collider to the object that owns it, so an obstacle built of several colliders
// gives one entry. A DragObstacle is looked for first and wins over a product or box above the
// same collider; the product does not count itself as a product in its way.
engine::GameObject* Product::ObstacleOf(const engine::Collider& other) const {
    engine::GameObject* at = other.gameObject();
    if (DragObstacle* obstacle = at->GetComponentInParent<DragObstacle>()) return obstacle->gameObject();
    if (Product* product = at->GetComponentInParent<Product>(); product && product != this)
        return product->gameObject();
    if (ProductBox* box = at->GetComponentInParent<ProductBox>()) return box->gameObject();
    return nullptr;
}

void Product::OnTriggerExit(engine::Collider& other) {
    if (House* house = other.gameObject()->GetComponent<House>()) {
        // Leaving the house makes the house itself an obstacle. Carrying the product back in does
        // not take it off the list; that happens when the product is next grounded, so this carry
        // ends in a slide back.
        if (!HasObstacle(house->gameObject())) collidingObstacles.emplace_back(house->gameObject());
        return;
    }
    if (Room* room = other.gameObject()->GetComponent<Room>()) {
        engine::EraseOne(_roomContacts, room);  // one contact per collider of the room
        // Out of every room (in a corridor of the house): no room's verdict holds any more.
        if (_roomContacts.empty()) _isInCorrectRoom = false;
    }
    if (_isGrounded) return;
    if (const engine::GameObject* o = ObstacleOf(other))
        std::erase_if(collidingObstacles,
                      [o](const engine::Ref<engine::GameObject>& x) { return !x || x.Get() == o; });
}

void Product::OnTriggerStay(engine::Collider& other) {
    if (Room* room = other.gameObject()->GetComponent<Room>()) {
        // Contacts with anything but a room leave the verdict as it was.
        _isInCorrectRoom = engine::Contains(_targetRooms, room);
    }
    if (_isGrounded) {
        SetOutlineState(_isInCorrectRoom ? OutlineState::Correct : OutlineState::Incorrect);
    } else if (engine::MeshRenderer* plane = projectionPlane.Get()) {
        // An obstacle outranks the room: over another product in a correct room the projection
        // shows the incorrect material. A material left unset keeps the one shown before.
        engine::Material* material = IsCollidingOtherProduct() ? incorrectProjectionMaterial.Get()
                                     : _isInCorrectRoom        ? correctProjectionMaterial.Get()
                                                               : defaultProjectionMaterial.Get();
        if (material) plane->SetSharedMaterial(material);
    }
}

void Product::Describe(engine::TypeBuilder<Product>& t) {
    using engine::FieldFlags::Private;
    using engine::FieldFlags::Transient;
    t.Field("dropCheckHeight", &Product::dropCheckHeight, Private);
    t.Field("defaultColor", &Product::defaultColor, Private);
    t.Field("correctColor", &Product::correctColor, Private);
    t.Field("incorrectColor", &Product::incorrectColor, Private);
    t.Field("defaultProjectionMaterial", &Product::defaultProjectionMaterial, Private);
    t.Field("correctProjectionMaterial", &Product::correctProjectionMaterial, Private);
    t.Field("incorrectProjectionMaterial", &Product::incorrectProjectionMaterial, Private);
    t.Field("commonSpawnParticles", &Product::commonSpawnParticles);
    t.Field("legendarySpawnParticles", &Product::legendarySpawnParticles);
    t.Field("projectionPlane", &Product::projectionPlane, Private);
    t.Field("dragOffset", &Product::dragOffset, Private);
    t.Field("riseAnimation", &Product::riseAnimation, Private);
    t.Field("outline", &Product::outline, Private);
    // These three are filled during play; collidingObstacles is emptied at creation, when Awake
    // grounds the product.
    t.Field("_isLegendary", &Product::_isLegendary, Private | Transient);
    t.Field("_targetRooms", &Product::_targetRooms, Private | Transient);
    t.Field("collidingObstacles", &Product::collidingObstacles, Private | Transient);
    t.Field("onDropValid", &Product::onDropValid);
    t.Field("onDropInvalid", &Product::onDropInvalid);
    t.Method("SetLegendary", &Product::SetLegendary);
    t.Method("PlaySpawnParticles", &Product::PlaySpawnParticles);
}

// The numbers repeat the values in OutlineState.h and must change together with them.
NESTWORK_REGISTER(r.Enum<OutlineState>({{"Default", 0}, {"Correct", 1}, {"Incorrect", 2}}));
NESTWORK_REGISTER(r.Component<Product>());

}  // namespace Nestwork
