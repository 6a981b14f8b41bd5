#pragma once
// ConveyorBelt: the moving look of one straight piece of the yard's conveyor. Every frame the
// children of its object (the stripes printed on the belt) move along its local +x at `speed`
// units per second and wrap around within `length` (from -length/2 to +length/2), so the belt
// is seen running in the direction its loads ride. Turn the object so that +x points the way
// the belt runs.
#include "engine/core/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Nestwork {

class ConveyorBelt : public engine::Component {
public:
    float speed = 8.0f;   // editor; units per second along local +x
    float length = 4.0f;  // editor; local units over which the stripes wrap

    // A local x brought back into -length/2 .. +length/2 (length <= 0: unchanged).
    float Wrapped(float x) const;

    static void Describe(engine::TypeBuilder<ConveyorBelt>& t);

protected:
    void Update() override;
};

}  // namespace Nestwork
