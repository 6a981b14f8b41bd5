#pragma once
// CradlePlate: on a plate collider's object below a cradle. A collision with anything that is
// not part of the same cradle (nor its box) makes the cradle stumble, unless this is a side plate.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
struct Collision;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Nestwork {

class Cradle;

class CradlePlate : public engine::Component {
public:
    bool isSideCollider = false;  // editor; a side plate never starts a stumble

    void OnCollisionEnter(const engine::Collision& collision) override;

    // The cradle this plate belongs to (nearest on this object or a parent), or nullptr.
    Cradle* GetCradle() const { return _cradle.Get(); }

    static void Describe(engine::TypeBuilder<CradlePlate>& t);

protected:
    void Awake() override;

private:
    engine::Ref<Cradle> _cradle;
};

}  // namespace Nestwork
