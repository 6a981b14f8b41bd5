#pragma once
// CollectPoint: a house entrance. Workers take boxes from cradles at carrierPoint and walk
// exitPath into the house; the box is left at the last point of the path (dropPoint).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Collider;
class Transform;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Nestwork {

class CollectPoint : public engine::Component {
public:
    std::vector<engine::Ref<engine::Transform>>
        exitPath;                                 // editor; the walk into the house, in order (>= 1 point)
    engine::Ref<engine::Transform> carrierPoint;  // editor; where the worker takes the box
    float exitPathStepDuration = 1.0f;            // editor; seconds of walking per path point
    std::vector<engine::Ref<engine::Collider>> doorColliders;  // editor; switched off before the first frame

    // The last point of exitPath; nullptr when the path is empty (a scene error).
    engine::Transform* dropPoint() const;

    static void Describe(engine::TypeBuilder<CollectPoint>& t);

protected:
    void Start() override;
};

}  // namespace Nestwork
