#pragma once
// Vehicle: collects cradles that reach its collection trigger (CollectProduct is bound to the
// enter event of an OnTrigger relay) and points the vehicle camera at itself. With a Conveyor on
// the same object a collected cradle first gets its ride on the belt to the truck; the worker
// takes its box once it has arrived.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Nestwork {

class ProductBox;

class Vehicle : public engine::Component {
public:
    // Empties the cradle of `cradlePlate` (the object that entered; its nearest Cradle above)
    // and records its box. Nothing for an object without a cradle or a box already collected.
    void CollectProduct(engine::GameObject* cradlePlate);
    // Boxes collected so far, in order of collection.
    const std::vector<engine::Ref<ProductBox>>& CollectedProducts() const { return _collectedProducts; }

    static void Describe(engine::TypeBuilder<Vehicle>& t);

protected:
    void Start() override;

private:
    std::vector<engine::Ref<ProductBox>> _collectedProducts;
};

}  // namespace Nestwork
