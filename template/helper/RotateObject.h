#pragma once
// RotateObject: a mouse-drag turntable for looking at a model. Every frame while the primary
// mouse button (finger 0) is held, its object turns about its own up axis by -15 x the frame's
// horizontal mouse movement (Input axis "Mouse X") degrees; the Escape key quits the application.
#include "engine/core/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace TamberTemplate::Helper {

class RotateObject : public engine::Component {
public:
    static constexpr float DEGREES_PER_MOUSE_UNIT = -15.0f;

    static void Describe(engine::TypeBuilder<RotateObject>& t);

protected:
    void Update() override;
};

}  // namespace TamberTemplate::Helper
