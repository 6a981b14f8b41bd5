#pragma once
// Worker: carries one product box from a cradle into the house (driven by CarryProductCommand).
// While running it turns towards the direction it moves in, at most rotationSpeed degrees per
// second. Animator parameters: "_isHolding" (bool, a box is held) and "_speed" (float, 1 while
// running, else 0).
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class Transform;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Nestwork {

class ProductBox;

class Worker : public engine::Component {
public:
    float rotationSpeed = 720.0f;                  // degrees per second
    bool isCarryingProduct = false;                // set when a box is handed over; never cleared again
    bool hasReachedTarget = false;                 // set at the end of the exit path
    engine::Ref<engine::Transform> productHolder;  // editor; the point in the hands the box hangs on

    // The box held, or nullptr.
    ProductBox* GetProductBox() const;
    // Holds `box` (nullptr: none): animator "_isHolding" and isCarryingProduct follow.
    void SetHolding(ProductBox* box);
    // Animator "_speed" = 1 / 0; starts or stops facing the walking direction.
    void SetRunning(bool value);
    bool IsRunning() const { return _isRunning; }

    static void Describe(engine::TypeBuilder<Worker>& t);

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Ref<ProductBox> _productBox;
    engine::Ref<engine::Animator> _animator;
    glm::vec3 _prevPosition{0.0f};
    bool _isRunning = false;
};

}  // namespace Nestwork
