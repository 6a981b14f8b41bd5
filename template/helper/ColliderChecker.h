#pragma once
// ColliderChecker: answers every frame whether any collider of the chosen layers lies inside a
// sphere (centre: colliderTrigger's position, or the own object's when it is left empty).
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace TamberTemplate::Helper {

class ColliderChecker : public engine::Component {
public:
    int colliderLayer = 0;  // editor; layer mask (bit n: layer n); 0: nothing counts
    engine::Ref<engine::GameObject> colliderTrigger;  // editor; centre of the sphere; none: the own object
    float checkRadius = 1.0f;                         // editor; radius, world units
    bool isThereCollider = false;                     // the result, renewed every frame (triggers count too)

    // Editor gizmo of a selected checker: a solid yellow sphere of checkRadius at the centre.
    void OnDrawGizmosSelected();

    static void Describe(engine::TypeBuilder<ColliderChecker>& t);

protected:
    void Start() override;
    void Update() override;
};

}  // namespace TamberTemplate::Helper
