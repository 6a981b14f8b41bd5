#pragma once
// Product: an object for the house that comes out of a product box and belongs in some rooms.
//
// The player picks it up (select), carries it and puts it down (deselect); the engine's drag
// behaviour (DragTranslateAlongPlane on the same object) moves it with the finger while it is
// selected, on the floor plane of the House above it (set at creation: the house's origin and up
// axis), and riseAnimation lifts it (best on a child, e.g. the model that carries the outline). It counts for
// the house while it rests on the ground (IsGrounded) in one of its target rooms (IsInCorrectRoom). Put down
// over an obstacle, or after it has left the house, it slides back to where it was picked up. Obstacles are
// colliders with a DragObstacle at or above them, and the other products and the unopened boxes of the house:
// two things never stand inside each other, and a product dropped on another does not count twice.
// It also slides back when its drawn footprint would cross a wall of the house or lie over another
// product, a pet, a box or a room's label (HouseFloor): the projection under it shows the
// obstacle's material while it is held there.
//
// Contacts: the trigger (the first BoxCollider at or below the outline's object) reports through
// the product's rigid body, so the product's root carries a (kinematic) Rigidbody. While lifted
// the trigger is dropCheckHeight times as tall, to reach the floor below.
//
// Picking the product up again while it slides back stops the slide and keeps the place it slid
// back to as its last good place; picking it up while it still jumps out of its box finishes the
// landing at once.
//
// IsInCorrectRoom is the verdict of the room whose stay contact came last (so over two
// overlapping rooms the newer contact decides). Once the trigger has left every room (a
// corridor of the house) the verdict is false: a product counts only inside one of its rooms.
#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/events/BindableEvent.h"
#include "engine/tween/Tween.h"
#include "game/gameplay/HouseFloor.h"
#include "game/gameplay/OutlineState.h"

namespace engine {
class BoxCollider;
class Collider;
class Finger;
class GameObject;
class Material;
class MeshRenderer;
class Outline;
class ParticleSystem;
class Selectable;
class TweenAnimation;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Nestwork {

class Room;

class Product : public engine::Component {
public:
    float dropCheckHeight = 10.0f;                              // editor; trigger height factor while lifted
    engine::Color defaultColor{1.0f, 1.0f, 1.0f, 0.0f};         // editor; outline of Default (invisible)
    engine::Color correctColor{0.0f, 1.0f, 0.0f, 1.0f};         // editor; outline of Correct
    engine::Color incorrectColor{1.0f, 0.0f, 0.0f, 1.0f};       // editor; outline of Incorrect
    engine::Ref<engine::Material> defaultProjectionMaterial;    // editor; lifted, free, not in a right room
    engine::Ref<engine::Material> correctProjectionMaterial;    // editor; lifted, free, in a right room
    engine::Ref<engine::Material> incorrectProjectionMaterial;  // editor; lifted over an obstacle
    engine::Ref<engine::ParticleSystem> commonSpawnParticles;   // played when an ordinary product is released
    engine::Ref<engine::ParticleSystem>
        legendarySpawnParticles;                        // played when a legendary product is released
    engine::Ref<engine::MeshRenderer> projectionPlane;  // editor; the projection under it, shown while lifted
    glm::vec3 dragOffset{0.0f};                         // editor; local offset added when picked up
    engine::Ref<engine::TweenAnimation>
        riseAnimation;                     // editor; forward when picked up, backward when grounded
    engine::Ref<engine::Outline> outline;  // editor; the outline drawn in the state's colour
    std::vector<engine::Ref<engine::GameObject>>
        collidingObstacles;                 // obstacles the lifted product overlaps (no duplicates)
    engine::BindableEvent<> onDropValid;    // editor; put down where it may stand
    engine::BindableEvent<> onDropInvalid;  // editor; put down over an obstacle: it slides back

    // Called by the box that releases the product, in this order:
    // The rooms it belongs in (a copy); ignored for a legendary product.
    void SetTargetRooms(const std::vector<engine::Ref<Room>>& targetRooms);
    // Legendary: belongs in every active room of the loaded level; switches the particles shown.
    void SetLegendary(bool value);
    // Plays the legendary or the common spawn particles.
    void PlaySpawnParticles();

    // Outline colour of a state; other values change nothing.
    void SetOutlineState(OutlineState state);

    bool IsGrounded() const { return _isGrounded; }
    // The last room whose trigger the product stayed in is one of its target rooms (false once it
    // is in no room).
    bool IsInCorrectRoom() const { return _isInCorrectRoom; }
    bool IsLegendary() const { return _isLegendary; }
    bool IsSlidingBack() const { return _isSlidingBack; }
    const std::vector<engine::Ref<Room>>& TargetRooms() const { return _targetRooms; }
    // World position where it was last picked up (or created).
    glm::vec3 LastPosition() const { return _lastPosition; }
    engine::BoxCollider* Trigger() const;
    // Where it will rest while it lands from its box (set by the box; none once landed).
    const std::optional<FloorRect>& RestingFootprint() const { return _resting; }
    void SetRestingFootprint(std::optional<FloorRect> footprint) { _resting = footprint; }
    // Held where it may not be put down (HouseFloor::IsBlocked), as of this frame.
    bool IsBlockedOnFloor() const { return _blockedOnFloor; }

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;

    static void Describe(engine::TypeBuilder<Product>& t);

    Product();
    ~Product() override;
    // Changes whenever a product is made or destroyed anywhere: a list of products kept from an
    // earlier frame is still whole while this reads the same.
    static unsigned Generation();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetGrounded(bool value);
    void OnSelected(engine::Finger* finger);
    void OnDeselected();
    void SlideBack();
    void CheckHouse();
    float RiseDuration() const;
    bool IsCollidingOtherProduct() const { return !collidingObstacles.empty() || _blockedOnFloor; }
    bool HasObstacle(const engine::GameObject* obstacle) const;
    // The object that makes this collider an obstacle to the lifted product (a DragObstacle's,
    // another product's or a box's root), or nullptr.
    engine::GameObject* ObstacleOf(const engine::Collider& other) const;

    bool _isLegendary = false;
    engine::Ref<engine::BoxCollider> _productBoxCollider;
    glm::vec3 _defaultColliderSize{1.0f};
    engine::Ref<engine::Selectable> _touchSelectable;
    std::vector<engine::Ref<Room>> _targetRooms;
    glm::vec3 _lastPosition{0.0f};
    bool _isGrounded = false;
    bool _isInCorrectRoom = false;
    bool _isSlidingBack = false;
    std::vector<engine::Ref<Room>> _roomContacts;  // rooms the trigger overlaps now
    engine::Tween _slideBack;
    std::optional<FloorRect> _resting;
    bool _blockedOnFloor = false;
};

}  // namespace Nestwork
