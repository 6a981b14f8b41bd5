/*
 * Polls the mouse and the Escape key in Update, turning its object or asking the application to
 * quit. No state is kept between frames.
 */
#include "template/helper/RotateObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"

namespace TamberTemplate::Helper {

void RotateObject::Update() {
    // A movement of 2 turns the object by -30 degrees; frame time is not a factor.
    if (engine::Input::GetMouseButton(0))
        transform()->Rotate(glm::vec3(0.0f, 1.0f, 0.0f),
                            DEGREES_PER_MOUSE_UNIT * engine::Input::GetAxis("Mouse X"), engine::Space::Self);
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) Engine().Application().quitRequested = true;
}

void RotateObject::Describe(engine::TypeBuilder<RotateObject>&) {}

NESTWORK_REGISTER(r.Component<RotateObject>());

}  // namespace TamberTemplate::Helper
