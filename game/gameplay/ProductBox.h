#pragma once
// ProductBox: holds one product. It rides a cradle in the vehicle phase (colliders off), is
// carried into the house, and at its placement shakes until tapped; the tap opens the lids one
// after another, and lidOpenDuration x lids seconds of real time later (independent of the time
// scale) the box goes and its product jumps out, grows to full size and settles at the placement.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/events/BindableEvent.h"

namespace engine {
class Collider;
class Finger;
class GameObject;
class Selectable;
class Template;
class Transform;
class TweenAnimation;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Nestwork {

class Room;

class ProductBox : public engine::Component {
public:
    std::vector<engine::Ref<engine::TweenAnimation>>
        upperLidAnimations;            // editor; one per lid, in opening order
    float lidOpenDuration = 0.5f;      // editor; seconds each lid takes to open
    float initialJumpPower = 2.0f;     // editor; height of the product's jump out of the box
    float initialJumpDuration = 0.5f;  // editor; seconds of the product's growth (jump and settle: half each)
    engine::Ref<engine::Template> productPrefab;         // the product inside
    engine::Ref<engine::Transform> productHolder;        // editor; where the product is created
    bool containsLegendaryProduct = false;               // editor; the product belongs in every room
    engine::Ref<engine::TweenAnimation> shakeAnimation;  // editor; the inviting shake
    std::vector<engine::Ref<Room>> targetRooms;          // editor; the rooms the product belongs in
    engine::Ref<engine::Transform> boxPlacement;         // the box's place in the house
    engine::BindableEvent<> onShake;                     // editor; the inviting shake started

    // true plays the shake; false rewinds it to its start and pauses it.
    void SetShaking(bool value);
    // Switch every collider the box had at creation on / off (off: it cannot be tapped).
    void EnableColliders();
    void DisableColliders();
    // Opens the box (once): lids, then the product's release (see the header comment).
    void Unbox();
    bool IsBoxOpened() const { return _isBoxOpened; }

    static void Describe(engine::TypeBuilder<ProductBox>& t);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnSelected(engine::Finger* finger);
    void ReleaseProduct();
    void SetCollidersEnabled(bool value);

    engine::Ref<engine::Selectable> _touchSelectable;
    std::vector<engine::Ref<engine::Collider>> _colliders;
    bool _isBoxOpened = false;
};

}  // namespace Nestwork
